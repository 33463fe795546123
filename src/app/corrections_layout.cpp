/*
 * Adds the DiaryCorrections component to the calculator's object and connects it to its
 * surroundings. It observes the calculator, answers the recorder's request for line records,
 * removes an entry when that entry's button is used, and is handed to the two undo bars. The
 * recorder and the buttons reach it through a Ref captured in their callbacks. It is returned so
 * that later layouts can work with it.
 */
#include "app/corrections_layout.h"

#include "app/layout_kit.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "app/undo_bar.h"
#include "diary/calculator.h"
#include "diary/day_recorder.h"
#include "diary/diary_corrections.h"
#include "diary/entry_remove_buttons.h"

namespace {

constexpr float kContentWidth = theme::kCanvasWidth - 2 * theme::kMargin;
// The top of the canvas's bottom row, which is kTouch high and rests on the margin. Both undo bars
// are placed upwards from it.
constexpr float kBottomY = theme::kCanvasHeight - theme::kMargin - theme::kTouch;
constexpr float kRemoveSize = 44;
constexpr float kBarHeight = 48;

}  // namespace

DiaryCorrections* BuildCorrectionsLayout(Engine& engine, const DiaryLayout& diary,
                                         LineProteinTable* table, DayRecorder* recorder) {
  calculator* controller = diary.controller;
  auto* corrections = controller->GetGameObject().AddComponent<DiaryCorrections>();
  corrections->table = table;
  corrections->recorder = recorder;
  corrections->diary = controller;
  controller->observers.push_back(corrections);
  Ref<DiaryCorrections> target{"corrections"};
  target = corrections;
  if (recorder) {
    recorder->lineRecords = [target] { return target->ClearingRecords(); };
  }

  // Every entry ends in its remove button; its line's text leaves the button room. The
  // buttons are made as the entries come into sight, not with each entry.
  GameObject& entry = *controller->listItem;
  // Measured once and captured by value below, so the buttons keep to this size even if listItem
  // is resized later.
  const float width = entry.Size().width;
  const float height = entry.Size().height;
  if (Label* line = entry.GetComponentInChildren<Label>()) {
    GameObject& text = line->GetGameObject();
    // For an entry 300 wide with its text at 10, the text gets 242 and ends at 252. The button
    // starts at 254 and ends at 298, 2 short of the entry's edge.
    text.SetSize(width - text.LocalPosition().x - kRemoveSize - 4, text.Size().height);
  }
  auto* buttons = diary.listItemFolder->AddComponent<EntryRemoveButtons>();
  buttons->makeButton = [&engine, target, width, height](GameObject& line) {
    Button* remove = layout::MakeButton(
        engine, &line, EntryRemoveButtons::kButtonName,
        {width - kRemoveSize - 2, (height - kRemoveSize) / 2, kRemoveSize, kRemoveSize}, "\u00d7",
        ButtonStyle::Link);
    remove->removesItem = true;
    remove->GetGameObject().GetComponent<Label>()->fontSize = theme::kSubtitle;
    remove->BindToOwnObject(EntryRemoveButtons::kButtonName, [target](GameObject& button) {
      // The entry is found from the button when the handler runs, so no line has to be captured; a
      // button without a parent removes nothing.
      if (GameObject* owner = button.Parent()) {
        target->RemoveEntry(*owner);
      }
    });
  };

  GameObject* viewport = diary.listItemFolder->Parent();
  corrections->listViewport = viewport;
  corrections->removalBar =
      MakeUndoBar(engine, diary.canvasCalc, "removalBar",
                  {theme::kMargin, kBottomY - theme::kGap - kBarHeight, kContentWidth, kBarHeight},
                  ScreenText(engine, "undoRemoved"), corrections)
          .bar;
  // On the main panel, in the band above its bottom row.
  corrections->clearBar = MakeUndoBar(engine, diary.firstCanvas, "clearBar",
                                      {theme::kMargin, kBottomY - 46, kContentWidth, 44},
                                      ScreenText(engine, "undoCleared"), corrections)
                              .bar;
  return corrections;
}

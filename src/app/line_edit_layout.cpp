/*
 * Builds the panel for editing one diary line, and the way into it from the list. A LineEditor
 * goes onto the diary's controller and gets the panel's field, labels, texts and the bar shown
 * after an edit. The second half changes the diary's list: it narrows the text of the entry that
 * lines are made from, and wraps the function that makes remove buttons so that it adds an edit
 * button as well. The list's remove-button component and its makeButton function therefore have to
 * be in place before this call.
 */
#include "app/line_edit_layout.h"

#include "app/layout_kit.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "app/undo_bar.h"
#include "diary/calculator.h"
#include "diary/diary_corrections.h"
#include "diary/entry_remove_buttons.h"
#include "diary/line_editor.h"
#include "platform/ui/panel.h"
#include "texts/localization_text.h"

namespace {

constexpr float kContentWidth = theme::kCanvasWidth - 2 * theme::kMargin;
constexpr float kBottomY = theme::kCanvasHeight - theme::kMargin - theme::kTouch;
constexpr float kButtonSize = 44;
constexpr float kBarHeight = 48;
// Serves both as the name of the button's object and as the name of the operation bound to it.
constexpr const char* kEditName = "EditLine";

}  // namespace

void BuildLineEditLayout(Engine& engine, const DiaryLayout& diary, DiaryCorrections* corrections,
                         FoodMemory* memory) {
  calculator* controller = diary.controller;
  GameObject* panel = layout::MakePanel(engine, nullptr, "editLineCanvas", false);
  panel->GetComponent<Panel>()->focusesFirstField = true;
  Label* title = layout::MakeLabel(engine, panel, "editLineTitle",
                                   {theme::kMargin, 20, kContentWidth, 36}, "", theme::kTitle);
  title->bold = true;
  title->wrap = false;
  title->minFontSize = theme::kSubtitle - 2;
  Label* note = layout::MakeLabel(engine, panel, "editLineNote",
                                  {theme::kMargin, 72, kContentWidth, 20}, "", theme::kCaption);
  note->color = theme::kMutedText;
  InputField* field =
      layout::MakeInput(engine, panel, "editLineField",
                        {theme::kMargin, 96, kContentWidth, theme::kTouch}, "", InputKind::Number);
  // Created before its fields can be filled in, because the save and cancel buttons below need a
  // component to be bound to.
  auto* editor = controller->GetGameObject().AddComponent<LineEditor>();
  // The field starts at 96, so the save button follows 16 below its lower edge, and the hint 12
  // below the button.
  const float saveY = 96 + theme::kTouch + 16;
  // The same button is also the field's confirm button, so that confirming the input and pressing
  // Save lead to one operation.
  field->confirm = layout::MakeBoundButton(engine, panel, editor, "EditLineSave",
                                           {theme::kMargin, saveY, kContentWidth, theme::kTouch},
                                           ScreenText(engine, "editLineSave"));
  Label* hint = layout::MakeLabel(engine, panel, "inputHint",
                                  {theme::kMargin, saveY + theme::kTouch + 12, kContentWidth, 44},
                                  "", theme::kBody);
  hint->color = theme::kDanger;
  layout::MakeBoundButton(engine, panel, editor, "EditLineCancel",
                          {theme::kMargin, kBottomY, kContentWidth, theme::kTouch},
                          ScreenText(engine, "editLineCancel"), ButtonStyle::Secondary)
      ->goesBack = true;

  editor->diary = controller;
  editor->corrections = corrections;
  editor->editLineCanvas = panel;
  editor->editLineField = field;
  editor->editLineTitle = title;
  editor->editLineNote = note;
  editor->inputHint = hint;
  editor->memory = memory;
  editor->gramsNote = ScreenText(engine, "amountInGrams");
  editor->millilitresNote = ScreenText(engine, "amountInMillilitres");
  editor->proteinNote = ScreenText(engine, "proteinInGrams");
  editor->emptyText = ScreenText(engine, "hintEmpty");
  editor->notANumberText = ScreenText(engine, "hintNotANumber");
  editor->tooLargeText = ScreenText(engine, "hintTooLarge");
  editor->foodNames = diary.foodNames;
  // The folder holding the entries lies inside the viewport, so its parent is the visible part of
  // the list.
  editor->listViewport = diary.listItemFolder->Parent();
  editor->shownLine = [&engine](const LineDetails& line) {
    // A line without an amount is passed on with 0, since the amount is optional while
    // LocalizedLine takes a plain number.
    return localizationText::LocalizedLine(engine, line.food, line.amount.value_or(0),
                                           line.protein);
  };
  // Where the removal's bar shows, on the diary panel.
  editor->editBar =
      MakeUndoBar(engine, diary.canvasCalc, "editBar",
                  {theme::kMargin, kBottomY - theme::kGap - kBarHeight, kContentWidth, kBarHeight},
                  ScreenText(engine, "undoEdited"), editor)
          .bar;

  // Each entry of a line with details gets its edit button beside its remove button, when
  // the remove button is made; the line's text leaves room for both.
  GameObject& entry = *controller->listItem;
  const float width = entry.Size().width;
  const float height = entry.Size().height;
  if (Label* line = entry.GetComponentInChildren<Label>()) {
    // This changes the entry that the list's lines are made from, so lines made afterwards have
    // the room. Each run takes off another 46 (44 for the button and 2 of space), so the layout
    // must be built once per scene.
    GameObject& text = line->GetGameObject();
    text.SetSize(text.Size().width - kButtonSize - 2, text.Size().height);
  }
  auto* buttons = diary.listItemFolder->GetComponent<EntryRemoveButtons>();
  // Without that component there is nothing to extend, so the list gets no edit buttons; the panel
  // and the editor are complete by now.
  if (!buttons) {
    return;
  }
  Ref<LineEditor> target{"lineEditor"};
  target = editor;
  Ref<DiaryCorrections> known{"corrections"};
  known = corrections;
  // The earlier function is moved into the new one before the assignment, so the wrapper calls the
  // old maker and not itself. Width and height are copied from the entry, which assumes that every
  // line has its size.
  buttons->makeButton = [&engine, target, known, width, height,
                         makeRemove = std::move(buttons->makeButton)](GameObject& line) {
    makeRemove(line);
    GameObject* folder = line.Parent();
    DiaryCorrections* keeper = known.Get();
    // The entry's position among its siblings is used as the number of its line, so the folder
    // must hold the entries in the diary's order and nothing else before them. Lines without
    // details keep just their remove button.
    if (!folder || !keeper || !keeper->DetailsOf(line.IndexInParent())) {
      return;
    }
    // Leaves 48 free on the right, enough for a second button of 44 and a space of 4. In an entry
    // 300 wide and 60 high it runs from 208 to 252 and starts 8 below the top.
    Button* edit = layout::MakeButton(
        engine, &line, kEditName,
        {width - 2 * kButtonSize - 4, (height - kButtonSize) / 2, kButtonSize, kButtonSize},
        "\u270e", ButtonStyle::Link);
    edit->GetGameObject().GetComponent<Label>()->fontSize = theme::kSubtitle;
    // The press hands over the button's own object, and its parent is the entry as it stands then.
    // A line number fixed now would be wrong once an earlier line is removed.
    edit->BindToOwnObject(kEditName, [target](GameObject& button) {
      if (GameObject* owner = button.Parent()) {
        target->Edit(*owner);
      }
    });
  };
}

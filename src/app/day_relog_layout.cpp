#include "app/day_relog_layout.h"

#include "app/message_bar.h"
#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/day_relog.h"
#include "diary/diary_corrections.h"
#include "history/history_panel.h"

namespace {

constexpr float kUndoWidth = 120;

}  // namespace

void BuildDayRelogLayout(Engine& engine, const DiaryLayout& diary, DayArchive* archive) {
  const std::vector<HistoryPanel*> panels = engine.FindComponents<HistoryPanel>();
  GameObject* canvas = engine.Find("historyDayCanvas");
  if (panels.empty() || !canvas) {
    return;
  }
  auto* relog = diary.controller->GetGameObject().AddComponent<DayRelog>();
  relog->archive = archive;
  relog->diary = diary.controller;
  relog->corrections = diary.controller->GetGameObject().GetComponent<DiaryCorrections>();
  Ref<HistoryPanel> panel{"historyController"};
  panel = panels.front();
  relog->openDay = [panel] { return panel->OpenDayLines(); };
  relog->addedOne = ScreenText(engine, "relogAddedOne");
  relog->addedOther = ScreenText(engine, "relogAddedOther");

  const Rect rect = areas::kHistoryDayRelog;
  relog->historyDayRelog =
      &layout::MakeBoundButton(engine, canvas, relog, "HistoryDayRelog", rect,
                               ScreenText(engine, "historyDayRelog"), ButtonStyle::Primary)
           ->GetGameObject();
  const MessageBar bar = MakeMessageBar(
      engine, canvas, "dayRelogBar", rect,
      {theme::kMargin, 0, rect.width - kUndoWidth - 2 * theme::kMargin, rect.height}, "");
  layout::MakeBoundButton(engine, bar.bar, relog, "Undo",
                          {rect.width - kUndoWidth - 2, (rect.height - 44) / 2, kUndoWidth, 44},
                          ScreenText(engine, "undo"), ButtonStyle::Secondary);
  relog->dayRelogBar = bar.bar;
  relog->dayRelogBarMessage = bar.message;
}

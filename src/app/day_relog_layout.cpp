/*
 * Puts on a past day's panel the button that logs its lines again, and the undo bar in the same
 * rectangle. A DayRelog added to the diary controller's object gets the archive, the diary, the
 * corrections and the texts. The history panel and the DiaryCorrections are looked up here, so
 * both must exist before this runs.
 */
#include "app/day_relog_layout.h"

#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/undo_bar.h"
#include "diary/calculator.h"
#include "diary/day_relog.h"
#include "diary/diary_corrections.h"
#include "history/history_panel.h"

void BuildDayRelogLayout(Engine& engine, const DiaryLayout& diary, DayArchive* archive) {
  const std::vector<HistoryPanel*> panels = engine.FindComponents<HistoryPanel>();
  GameObject* canvas = engine.Find("historyDayCanvas");
  // Leaves before the DayRelog is added, so a scene without the history gets no half-wired
  // component.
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
  const MessageBar bar = MakeUndoBar(engine, canvas, "dayRelogBar", rect, "", relog);
  // "3 Einträge zu heute hinzugefügt" takes two lines where one is short of room.
  bar.message->wrap = true;
  relog->dayRelogBar = bar.bar;
  relog->dayRelogBarMessage = bar.message;
}

// Logging a past day again, in the diary scene: `HistoryDayRelog` (Add these to today) on the
// panel of a past day, and the bar `dayRelogBar` with its `Undo` that takes its place once
// the lines are in, wired to a DayRelog on the diary's controller. Build it after the history
// and the corrections, whose panel and remove steps it uses.
#pragma once

#include "app/diary_scene.h"

class DayArchive;

void BuildDayRelogLayout(Engine& engine, const DiaryLayout& diary, DayArchive* archive);

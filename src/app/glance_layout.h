// The day and the target at a glance, in the diary scene: the target's progress under the
// ring (`targetProgress`), the offer of a new day on the main panel (`newDayBar` with
// `StartNewDay` and `KeepDay`), and the date the day began under the diary's title
// (`diaryDate`). They read the archive (the day's beginning, the last target); without one
// the target is never known and no new day is offered.
#pragma once

#include "app/diary_scene.h"

class DayArchive;

void BuildGlanceLayout(Engine& engine, const DiaryLayout& diary, DayArchive* archive);

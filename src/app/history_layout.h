// The past days' part of the diary scene: the recorder that archives each cleared day and the
// questionnaire's last target, the History button on the main panel, the history panel
// (today's progress, the chart of today and the last 13 past days, the list of past days) and
// the panel of one past day's lines. Without an archive the screens show no past days.
#pragma once

#include "app/diary_scene.h"

class DayArchive;
class DayRecorder;

// Returns the recorder it put on the diary's controller.
DayRecorder* BuildHistoryLayout(Engine& engine, const DiaryLayout& diary, DayArchive* archive);

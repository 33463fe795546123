// Past days as a long history leaves them in the store's archive: `days` days of three lines
// each (or of `longLines` lines of the same food), a day apart, and a remembered target,
// committed. False when the archive cannot be opened on the store or the commit fails.
#pragma once

#include <string>
#include <vector>

#include "history/day_archive.h"
#include "platform/prefs/sqlite_preference_store.h"

inline bool WritePastDays(SqlitePreferenceStore& store, int days, int longLines = 0) {
  std::string error;
  auto archive = DayArchive::Open(store, &error);
  if (!archive) {
    return false;
  }
  for (int i = 0; i < days; ++i) {
    DaySummary day;
    LocalDateTime date{2020 + i / 336, 1 + (i / 28) % 12, 1 + i % 28, 8, 0, 0};
    day.started = date;
    date.hour = 22;
    day.cleared = date;
    day.total = 80 + static_cast<float>(i % 50);
    day.target = 110;
    if (longLines > 0) {
      archive->Add(day, std::vector<ArchivedLine>(static_cast<std::size_t>(longLines),
                                                  {"150gr of Pork=40.5gr of proteins", 40.5f}));
      continue;
    }
    archive->Add(day, {{"150gr of Pork=40.5gr of proteins", 40.5f},
                       {"100gr of Chicken Eggs=13gr of proteins", 13.0f},
                       {"Shake=26.5gr of proteins", 26.5f}});
  }
  archive->RememberTarget({110, {2026, 3, 1, 9, 0, 0}});
  // The archive's rows join the store's commit, which the caller makes.
  return store.Commit();
}

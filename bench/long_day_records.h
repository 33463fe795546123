// What the diary keeps beside each line of the long day (see long_day.h), as the app keeps it
// for lines added through a food's panel: the line's protein and its details, committed.
#pragma once

#include "diary/line_protein_table.h"
#include "long_day.h"
#include "platform/prefs/sqlite_preference_store.h"

inline bool WriteLongDayRecords(SqlitePreferenceStore& store, int lines) {
  LineDetails details;
  details.food = 3;  // pork, the long day's food
  details.amount = 150;
  details.unit = LineUnit::Grams;
  details.protein = 40.5f;
  details.added = *LocalDateTime::FromIso("2026-03-01T12:00");
  LineProteinTable table(store);
  for (int i = 0; i < lines; ++i) {
    table.Put(static_cast<std::size_t>(i), std::string(kLongDayLine),
              LineRecord{details.protein, details});
  }
  return store.Commit();
}

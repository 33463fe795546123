#include "diary/day_recorder.h"

#include <algorithm>

#include "diary/calculator.h"
#include "history/day_archive.h"
#include "platform/clock/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/prefs/preference_store.h"

LocalDateTime DayRecorder::Now() const {
  const WallClock* clock = GetEngine().GetServices().clock;
  return clock ? clock->Now() : LocalDateTime();
}

void DayRecorder::DayClearing(calculator& diary) {
  clearing_.reset();
  if (!archive) {
    return;
  }
  Clearing day;
  std::vector<LineRecord> records;
  if (lineRecords) {
    records = lineRecords();
  }
  const PreferenceStore* prefs = GetEngine().GetServices().prefs;
  // In the order of their keys: the restored lines, the stored ones LoadList left unrestored
  // (past its cap, or behind a damaged Count), then the lines added since.
  const auto direct = static_cast<std::size_t>(diary.directLines_);
  const auto skipped = static_cast<std::size_t>(diary.skippedLines_);
  std::vector<std::string> unrestored;
  std::vector<bool> held;
  if (skipped > 0 && prefs) {
    held = prefs->ReadTexts(calculator::kLineKeyPrefix, direct + skipped, unrestored);
  }
  day.lines.reserve(diary.phraseList.size() + skipped);
  auto addLine = [&](std::size_t i) {
    LineRecord record = i < records.size() ? std::move(records[i]) : LineRecord();
    day.lines.push_back({diary.phraseList[i], record.protein, std::move(record.details)});
  };
  const std::size_t restored = std::min(direct, diary.phraseList.size());
  for (std::size_t i = 0; i < restored; ++i) {
    addLine(i);
  }
  for (std::size_t key = direct; key < held.size(); ++key) {
    if (held[key]) {
      day.lines.push_back({std::move(unrestored[key]), std::nullopt, std::nullopt});
    }
  }
  for (std::size_t i = restored; i < diary.phraseList.size(); ++i) {
    addLine(i);
  }
  day.total = prefs ? prefs->GetFloat(calculator::kTotalKey) : calculator::Ck1;
  clearing_ = std::move(day);
}

void DayRecorder::DayCleared(calculator& /*diary*/) {
  lastArchived_.reset();
  if (!archive || !clearing_) {
    return;
  }
  Clearing day = std::move(*clearing_);
  clearing_.reset();
  const std::optional<LocalDateTime> started = archive->DayStarted();
  archive->SetDayStarted(std::nullopt);
  // An empty day leaves nothing to remember.
  if (day.lines.empty() && day.total == 0) {
    return;
  }
  DaySummary summary;
  summary.started = started;
  summary.cleared = Now();
  summary.total = day.total;
  if (const auto& target = archive->LastTarget()) {
    summary.target = target->grams;
  }
  lastArchived_ = archive->Add(summary, std::move(day.lines));
}

void DayRecorder::LineAdded(calculator& diary) {
  lastArchived_.reset();
  // The day begins with its first line; a day whose lines were there before the archive
  // existed keeps an unknown beginning.
  if (archive && !archive->DayStarted() && diary.phraseList.size() == 1) {
    archive->SetDayStarted(Now());
  }
}

void DayRecorder::UndoClear(std::optional<std::int64_t> day,
                            const std::optional<LocalDateTime>& started) {
  if (!archive) {
    return;
  }
  if (day) {
    archive->Remove(*day);
  }
  lastArchived_.reset();
  archive->SetDayStarted(started);
}

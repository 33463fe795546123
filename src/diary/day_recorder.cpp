#include "diary/day_recorder.h"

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
  day.lines.reserve(diary.phraseList.size());
  for (std::size_t i = 0; i < diary.phraseList.size(); ++i) {
    LineRecord record = i < records.size() ? std::move(records[i]) : LineRecord();
    day.lines.push_back({diary.phraseList[i], record.protein, std::move(record.details)});
  }
  const PreferenceStore* prefs = GetEngine().GetServices().prefs;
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

void DayRecorder::UndoLastClear(const std::optional<LocalDateTime>& started) {
  if (!archive) {
    return;
  }
  if (lastArchived_) {
    archive->Remove(*lastArchived_);
    lastArchived_.reset();
  }
  archive->SetDayStarted(started);
}

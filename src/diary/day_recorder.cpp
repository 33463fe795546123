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
  DayRecords records;
  if (lineRecords) {
    records = lineRecords();
  }
  const PreferenceStore* prefs = GetEngine().GetServices().prefs;
  Clearing day;
  day.total = prefs ? prefs->GetFloat(calculator::kTotalKey) : calculator::Ck1;
  // In the order of their keys: the restored lines, the stored ones LoadList left unrestored
  // (past its cap, or behind a damaged Count), then the lines added since.
  const auto direct = static_cast<std::size_t>(diary.directLines_);
  const auto skipped = static_cast<std::size_t>(diary.skippedLines_);
  std::vector<std::string> unrestored;
  std::vector<bool> held;
  if (skipped > 0 && prefs) {
    held = prefs->ReadTexts(calculator::kLineKeyPrefix, direct + skipped, unrestored);
  }
  const std::size_t restored = std::min(direct, diary.phraseList.size());
  if (std::find(held.begin() + static_cast<std::ptrdiff_t>(std::min(direct, held.size())),
                held.end(), true) == held.end()) {
    // The day's own list in its order: shared with it, not copied.
    day.lines = records.detailsSource
                    ? ArchivedLines(diary.phraseList.Shared(), std::move(records.proteins),
                                    std::move(records.detailsSource))
                    : ArchivedLines(diary.phraseList.Shared(), std::move(records.proteins),
                                    std::move(records.details));
    clearing_ = std::move(day);
    return;
  }
  // Lines between the restored ones and those added since move the details' positions: read
  // them now.
  if (records.detailsSource) {
    records.detailsSource->ForEach(records.proteins,
                                   [&](std::size_t position, LineDetails&& details) {
                                     records.details.emplace_back(position, std::move(details));
                                     return true;
                                   });
  }
  auto texts = std::make_shared<std::vector<std::string>>(
      diary.phraseList.begin(), diary.phraseList.begin() + static_cast<std::ptrdiff_t>(restored));
  std::vector<std::optional<float>> proteins = std::move(records.proteins);
  proteins.resize(diary.phraseList.size());
  for (std::size_t key = direct; key < held.size(); ++key) {
    if (held[key]) {
      texts->push_back(std::move(unrestored[key]));
    }
  }
  const std::size_t between = texts->size() - restored;
  texts->insert(texts->end(), diary.phraseList.begin() + static_cast<std::ptrdiff_t>(restored),
                diary.phraseList.end());
  proteins.insert(proteins.begin() + static_cast<std::ptrdiff_t>(restored), between, std::nullopt);
  for (auto& [position, details] : records.details) {
    position += position >= restored ? between : 0;
  }
  day.lines = ArchivedLines(std::move(texts), std::move(proteins), std::move(records.details));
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
  lastArchived_ = archive->AddShared(summary, std::move(day.lines));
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

// DayRecorder: keeps the past days. When the diary clears a day that has lines or a total,
// the day goes into the archive exactly as it was stored (every stored line, also those past
// what the diary restores, its stored total, the target known then, when it began and when it
// was cleared) in the same frame, and so in the same commit, as the clear. It also notes when
// a day begins: at its first line after a clear. Nothing of the diary's own steps changes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diary/day_records.h"
#include "diary/diary_observer.h"
#include "history/archived_lines.h"
#include "platform/clock/local_date_time.h"
#include "platform/engine/component.h"

class DayArchive;

class DayRecorder : public Component, public DiaryObserver {
 public:
  // Set by the layout; without an archive nothing is recorded.
  DayArchive* archive = nullptr;
  // The protein and details of each of the day's lines when known, set by the layout (may be
  // null); the details may be left where they are kept, for the archive's commit to read.
  std::function<DayRecords()> lineRecords;

  void DayClearing(calculator& diary) override;
  void DayCleared(calculator& diary) override;
  void LineAdded(calculator& diary) override;

  // The day that the last clear archived, while nothing has been added since.
  std::optional<std::int64_t> LastArchived() const { return lastArchived_; }
  // Takes `day` (the past day a clear made, when it made one) out of the archive again and
  // makes it the day in progress, with the time it began.
  void UndoClear(std::optional<std::int64_t> day, const std::optional<LocalDateTime>& started);

 private:
  LocalDateTime Now() const;

  struct Clearing {
    ArchivedLines lines;
    float total = 0;
  };
  std::optional<Clearing> clearing_;
  std::optional<std::int64_t> lastArchived_;
};

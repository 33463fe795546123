// DateIndex: the past days by the calendar date they stand for (the day they began, else the
// day they were cleared), so the history's chart and figures read the few dates they show
// without going through every past day. Kept beside the archive's list, which stays in the
// order the days were cleared: a date never moves a day in that list.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "history/day_summary.h"

class DateIndex {
 public:
  struct Record {
    int date = 0;  // CalendarDay
    std::int64_t id = 0;
    float total = 0;
    std::optional<float> target;
  };

  explicit DateIndex(std::span<const DaySummary> days);

  void Add(const DaySummary& day);
  void Remove(std::int64_t id);

  // The records of the dates first..last, by date and, within a date, in the order the days
  // were cleared.
  std::span<const Record> Between(int first, int last) const;
  std::size_t Size() const { return records_.size(); }

 private:
  static Record RecordOf(const DaySummary& day);

  std::vector<Record> records_;
};

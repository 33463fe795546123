/*
 * Works out totals, averages and streaks by date from the past days' index and an optional day in
 * progress. On, which Average calls for each date, and the walk in Streak both pass records
 * through Count with the day in progress last, so damaged values and the choice of target are
 * handled alike. The index is held by reference and must outlive the object.
 */
#include "history/history_stats.h"

#include <cmath>
#include <limits>
#include <span>

namespace {

void Count(HistoryStats::DateFigures& figures, const DateIndex::Record& record) {
  ++figures.records;
  if (HistoryStats::TotalInRange(record.total)) {
    ++figures.counted;
    figures.total += static_cast<double>(record.total);
  }
  // Records come oldest first, so the last target in range is the newest one.
  if (record.target && HistoryStats::TargetInRange(*record.target)) {
    figures.target = record.target;
  }
}

}  // namespace

bool HistoryStats::TotalInRange(float total) {
  return std::isfinite(total) && total >= 0 && total <= kMostGrams;
}

// Unlike a total, a target of 0 is out of range; otherwise every logged date would reach it.
bool HistoryStats::TargetInRange(float target) {
  return std::isfinite(target) && target > 0 && target <= kMostGrams;
}

HistoryStats::HistoryStats(const DateIndex& past, std::optional<DateIndex::Record> inProgress,
                           int today)
    : past_(past), inProgress_(inProgress), today_(today) {}

HistoryStats::DateFigures HistoryStats::On(int date) const {
  DateFigures figures;
  for (const DateIndex::Record& record : past_.Between(date, date)) {
    Count(figures, record);
  }
  if (inProgress_ && inProgress_->date == date) {
    Count(figures, *inProgress_);
  }
  return figures;
}

std::optional<double> HistoryStats::Average(int dates) const {
  double sum = 0;
  int logged = 0;
  // Both ends count: 7 dates ending at date 100 are 94 to 100.
  for (int date = today_ - dates + 1; date <= today_; ++date) {
    const DateFigures figures = On(date);
    if (figures.Logged()) {
      sum += figures.total;
      ++logged;
    }
  }
  if (logged == 0) {
    return std::nullopt;
  }
  return sum / logged;
}

int HistoryStats::Streak() const {
  // One walk back over the records up to today, a date at a time, so a streak of years costs
  // what its records are, not a search a date.
  const std::span<const DateIndex::Record> records =
      past_.Between(std::numeric_limits<int>::min(), today_);
  std::size_t end = records.size();
  // Must be called with falling dates, because `end` only moves back and records already passed
  // are not seen again.
  const auto figuresOn = [&](int date) {
    while (end > 0 && records[end - 1].date > date) {
      --end;
    }
    std::size_t start = end;
    while (start > 0 && records[start - 1].date == date) {
      --start;
    }
    DateFigures figures;
    for (std::size_t i = start; i < end; ++i) {
      Count(figures, records[i]);
    }
    if (inProgress_ && inProgress_->date == date) {
      Count(figures, *inProgress_);
    }
    end = start;
    return figures;
  };
  int date = today_;
  DateFigures figures = figuresOn(date);
  // Today may still be short of its target without breaking the streak: if only the two dates
  // before it reached theirs, the result is 2.
  if (!figures.Reached()) {
    figures = figuresOn(--date);
  }
  int streak = 0;
  while (figures.Reached()) {
    ++streak;
    figures = figuresOn(--date);
  }
  return streak;
}

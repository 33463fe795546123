#include "history/history_stats.h"

#include <cmath>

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
  int date = On(today_).Reached() ? today_ : today_ - 1;
  int streak = 0;
  while (On(date).Reached()) {
    ++streak;
    --date;
  }
  return streak;
}

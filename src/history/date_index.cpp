/*
 * Keeps a small record of each past day sorted by calendar date, so that a range of dates is found
 * by binary search. Adding and removing keep that order, which the search depends on.
 */
#include "history/date_index.h"

#include <algorithm>
#include <tuple>

#include "history/calendar_day.h"

namespace {

// The id settles the order of days that share a date.
bool Before(const DateIndex::Record& a, const DateIndex::Record& b) {
  return std::tie(a.date, a.id) < std::tie(b.date, b.id);
}

}  // namespace

DateIndex::Record DateIndex::RecordOf(const DaySummary& day) {
  return {CalendarDay::Of(day.Date()), day.id, day.total, day.target};
}

DateIndex::DateIndex(std::span<const DaySummary> days) {
  records_.reserve(days.size());
  for (const DaySummary& day : days) {
    records_.push_back(RecordOf(day));
  }
  std::sort(records_.begin(), records_.end(), Before);
}

void DateIndex::Add(const DaySummary& day) {
  const Record record = RecordOf(day);
  records_.insert(std::upper_bound(records_.begin(), records_.end(), record, Before), record);
}

void DateIndex::Remove(std::int64_t id) {
  std::erase_if(records_, [id](const Record& record) { return record.id == id; });
}

// Both ends count: with dates 3, 5, 5 and 8, asking for 4 to 5 gives the two 5s. The span points
// into the records, so it holds only until the next Add or Remove.
std::span<const DateIndex::Record> DateIndex::Between(int first, int last) const {
  const auto begin = std::lower_bound(records_.begin(), records_.end(), first,
                                      [](const Record& r, int date) { return r.date < date; });
  const auto end = std::upper_bound(begin, records_.end(), last,
                                    [](int date, const Record& r) { return date < r.date; });
  return {begin, end};
}

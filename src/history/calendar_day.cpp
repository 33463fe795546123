/*
 * Converts between dates and day counts through the standard calendar types, which take care of
 * month lengths and leap years.
 */
#include "history/calendar_day.h"

#include <chrono>

int CalendarDay::Of(const LocalDateTime& time) {
  const std::chrono::year_month_day date{std::chrono::year(time.year),
                                         std::chrono::month(static_cast<unsigned>(time.month)),
                                         std::chrono::day(static_cast<unsigned>(time.day))};
  // 1970-01-02 gives 1 and 1969-12-31 gives -1, so earlier dates are negative.
  return static_cast<int>(std::chrono::sys_days(date).time_since_epoch().count());
}

LocalDateTime CalendarDay::Midnight(int day) {
  const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
  LocalDateTime time;
  time.year = static_cast<int>(date.year());
  time.month = static_cast<int>(static_cast<unsigned>(date.month()));
  time.day = static_cast<int>(static_cast<unsigned>(date.day()));
  return time;
}

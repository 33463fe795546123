/*
 * Gives the system's time while unset, otherwise the set time plus the seconds Advance has summed
 * up. Now recomputes from the set time and changes nothing, so fractions of a second add up in
 * elapsed_ instead of being lost.
 */
#include "platform/clock/settable_wall_clock.h"

#include <chrono>
#include <cmath>

void SettableWallClock::Advance(double seconds) {
  if (set_ && running_ && std::isfinite(seconds) && seconds > 0) {
    elapsed_ += seconds;
  }
}

LocalDateTime SettableWallClock::Now() const {
  if (!set_) {
    return system_.Now();
  }
  // Also covers a stopped clock, whose elapsed_ stays 0.
  if (elapsed_ < 1) {
    return *set_;
  }
  using namespace std::chrono;
  const sys_days day =
      sys_days(year_month_day{year(set_->year), month(static_cast<unsigned>(set_->month)),
                              std::chrono::day(static_cast<unsigned>(set_->day))});
  const sys_seconds start = day + hours(set_->hour) + minutes(set_->minute) + seconds(set_->second);
  // The last second of the calendar is as far as a running clock goes.
  const sys_seconds last =
      sys_days(year(9999) / December / 31) + hours(23) + minutes(59) + seconds(59);
  const double room = static_cast<double>((last - start).count());
  // Limited while still a double, since casting one too large for long long is undefined. Set to
  // 2026-02-28 23:59:50 with 15.7 s elapsed, the clock reads 2026-03-01 00:00:05.
  const sys_seconds now = start + seconds(static_cast<long long>(std::min(elapsed_, room)));
  const sys_days nowDay = floor<days>(now);
  const year_month_day date(nowDay);
  const hh_mm_ss<seconds> time(now - nowDay);
  LocalDateTime moved;
  moved.year = static_cast<int>(date.year());
  moved.month = static_cast<int>(static_cast<unsigned>(date.month()));
  moved.day = static_cast<int>(static_cast<unsigned>(date.day()));
  moved.hour = static_cast<int>(time.hours().count());
  moved.minute = static_cast<int>(time.minutes().count());
  moved.second = static_cast<int>(time.seconds().count());
  return moved;
}

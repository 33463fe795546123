// CalendarDay: a date of the proleptic Gregorian calendar as a count of days (0 is
// 1970-01-01), so that dates compare, subtract and step by one whatever the month or the
// year. Only the wall-clock date counts: the time of day and any time zone play no part.
#pragma once

#include "platform/clock/local_date_time.h"

class CalendarDay {
 public:
  static int Of(const LocalDateTime& time);
  // Midnight of the day `day`.
  static LocalDateTime Midnight(int day);
};

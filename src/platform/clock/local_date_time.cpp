/*
 * Checks local times and converts them to and from ISO 8601 text. FromIso tests the layout, and
 * Valid then judges the numbers.
 */
#include "platform/clock/local_date_time.h"

#include <chrono>
#include <cstdio>

namespace {

// The digits of text[at, at + count) as a number, or -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return -1;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool LocalDateTime::Valid() const {
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // The explicit ranges are needed beside date.ok(), because chrono does not specify what a month
  // or day above 255 is stored as. date.ok() adds the length of the month, so 30 February fails.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
         date.ok() && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
         second <= 59;
}

std::string LocalDateTime::ToIso() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return text;
}

std::optional<LocalDateTime> LocalDateTime::FromIso(std::string_view text) {
  // Tested first, so that the fixed positions read below lie inside the text.
  if (text.size() != 16 && text.size() != 19) {
    return std::nullopt;
  }
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      (text.size() == 19 && text[16] != ':')) {
    return std::nullopt;
  }
  LocalDateTime time;
  // A non-digit gives -1, which is out of range for every field, so Valid() rejects it:
  // "2026-0x-01T08:30" has month -1.
  time.year = Digits(text, 0, 4);
  time.month = Digits(text, 5, 2);
  time.day = Digits(text, 8, 2);
  time.hour = Digits(text, 11, 2);
  time.minute = Digits(text, 14, 2);
  time.second = text.size() == 19 ? Digits(text, 17, 2) : 0;
  if (!time.Valid()) {
    return std::nullopt;
  }
  return time;
}

// LocalDateTime: a moment on the local wall clock, to the second, as people read it (no time
// zone). The app keeps the times of its past days in this form, written as ISO 8601 text
// ("2026-03-01T08:30:00"), which also sorts in time order.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

  // A real date of the Gregorian calendar (years 1 to 9999) and a time of day.
  bool Valid() const;
  // "YYYY-MM-DDTHH:MM:SS".
  std::string ToIso() const;
  // Reads "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS"; nothing for any other text or for a
  // date that does not exist (2026-02-30).
  static std::optional<LocalDateTime> FromIso(std::string_view text);
};

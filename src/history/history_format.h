// HistoryFormat: how the history screens write numbers and dates in the user's locale, with
// ICU: grams in the app's default number form, shares as the locale's percent, a day's date
// and time by skeleton (the locale picks order, words and punctuation), and the plural
// category of a count. Dates are wall-clock dates and are shown as they are, never moved by
// a time zone. Texts come as templates with numbered slots ("{0} g of {1} g"), filled here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/local_date_time.h"
#include "platform/numbers/locale_numbers.h"

class HistoryFormat {
 public:
  // `localeTag` is an ICU locale name ("de_AT"); an unknown one formats as English.
  explicit HistoryFormat(std::string_view localeTag);
  ~HistoryFormat();
  HistoryFormat(const HistoryFormat&) = delete;
  HistoryFormat& operator=(const HistoryFormat&) = delete;

  std::string Grams(float grams) const;
  // Grams as people read them on the app's own screens: rounded to at most `decimals`
  // decimals (half away from zero), so 94.6001 reads "94.6". What is stored and exported
  // stays exact; this is the one place where grams are rounded for reading.
  std::string ReadableGrams(float grams, int decimals = 1) const;
  static float RoundGrams(float grams, int decimals = 1);
  // `share` 0.74 gives "74%" in English, "74 %" in German.
  std::string Percent(double share) const;
  // By ICU skeleton: "d" the day of the month, "MMM" the month's short name, "yMMMEd" the
  // whole date with the weekday, "jmm" the time of day.
  std::string Date(const LocalDateTime& time, std::string_view skeleton) const;
  // ICU's plural keyword of a whole number in the locale ("one", "other", ...).
  std::string PluralKeyword(long long count) const;

  // `text` with each "{i}" replaced by values[i].
  static std::string Fill(std::string text, const std::vector<std::string>& values);

 private:
  struct State;
  LocaleNumbers numbers_;
  std::unique_ptr<State> state_;
};

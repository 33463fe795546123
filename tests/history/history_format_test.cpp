// The history's numbers and dates in the user's locale, from ICU, and the filling of text
// templates.
#include "history/history_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

LocalDateTime At(const char* text) {
  return *LocalDateTime::FromIso(text);
}

TEST(HistoryFormatTest, EnglishNumbersSharesAndDates) {
  HistoryFormat en("en");
  EXPECT_EQ(en.Grams(96.5f), "96.5");
  EXPECT_EQ(en.Grams(78.36001f), "78.36001");
  EXPECT_EQ(en.Percent(96.5 / 130.5), "74%");
  EXPECT_EQ(en.Percent(1.5), "150%");
  EXPECT_EQ(en.Date(At("2026-03-01T08:30"), "yMMMEd"), "Sun, Mar 1, 2026");
  EXPECT_EQ(en.Date(At("2026-03-01T08:30"), "d"), "1");
  EXPECT_EQ(en.PluralKeyword(1), "one");
  EXPECT_EQ(en.PluralKeyword(0), "other");
  EXPECT_EQ(en.PluralKeyword(2), "other");
}

TEST(HistoryFormatTest, EachLocaleWritesItsOwnWay) {
  struct Case {
    const char* locale;
    const char* grams;
    const char* share;
    const char* date;
  } cases[] = {
      {"de", "96,5", "74\u00a0%", "So., 1. März 2026"},
      {"el", "96,5", "74%", "Κυρ 1 Μαρ 2026"},
      {"fr", "96,5", "74\u00a0%", "dim. 1 mars 2026"},
      {"es", "96,5", "74\u00a0%", "dom, 1 mar 2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    HistoryFormat format(c.locale);
    EXPECT_EQ(format.Grams(96.5f), c.grams);
    EXPECT_EQ(format.Percent(96.5 / 130.5), c.share);
    EXPECT_EQ(format.Date(At("2026-03-01T23:59"), "yMMMEd"), c.date);
  }
}

TEST(HistoryFormatTest, ReadableGramsHaveAtMostOneDecimalRoundedHalfAway) {
  HistoryFormat en("en");
  HistoryFormat de("de");
  EXPECT_EQ(en.ReadableGrams(94.6001f), "94.6");
  EXPECT_EQ(en.ReadableGrams(78.36001f), "78.4");
  EXPECT_EQ(en.ReadableGrams(40.25f), "40.3");
  EXPECT_EQ(en.ReadableGrams(-40.25f), "-40.3");
  EXPECT_EQ(en.ReadableGrams(136), "136");
  EXPECT_EQ(de.ReadableGrams(40.635f), "40,6");
  // Nothing left of a tiny negative: no "-0".
  EXPECT_EQ(en.ReadableGrams(-0.04f), "0");
  EXPECT_EQ(en.ReadableGrams(64.5f, 0), "65");
  EXPECT_EQ(en.ReadableGrams(1234567.8f), "1234568");
  // What is not a number stays so.
  EXPECT_TRUE(std::isnan(HistoryFormat::RoundGrams(std::nanf(""))));
  // The exact value is still there to be written where it is stored or exported.
  EXPECT_EQ(en.Grams(78.36001f), "78.36001");
}

TEST(HistoryFormatTest, WallClockDatesAreNeverMovedByATimeZone) {
  // Midnight and the last second of a day stay on their day, wherever the machine is.
  HistoryFormat en("en");
  EXPECT_EQ(en.Date(At("2026-03-29T00:00"), "yMMMd"), "Mar 29, 2026");
  EXPECT_EQ(en.Date(At("2026-03-29T23:59:59"), "yMMMd"), "Mar 29, 2026");
  EXPECT_EQ(en.Date(At("2024-02-29T12:00"), "yMMMd"), "Feb 29, 2024");
}

// Dates are those of the proleptic Gregorian calendar, as the stored ISO text means them, also
// before the Gregorian change of 1582 and in the chart's day numbers.
TEST(HistoryFormatTest, DatesBeforeTheGregorianChangeAreProlepticGregorian) {
  HistoryFormat en("en");
  struct Case {
    const char* at;
    const char* date;
    const char* day;
  } cases[] = {
      {"0001-01-01T12:00", "Mon, Jan 1, 1", "1"},
      {"1582-10-04T12:00", "Mon, Oct 4, 1582", "4"},
      {"1582-10-10T12:00", "Sun, Oct 10, 1582", "10"},
      {"1582-10-15T12:00", "Fri, Oct 15, 1582", "15"},
      {"9999-12-31T23:59", "Fri, Dec 31, 9999", "31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    const auto time = LocalDateTime::FromIso(c.at);
    ASSERT_TRUE(time);
    EXPECT_EQ(en.Date(*time, "yMMMEd"), c.date);
    EXPECT_EQ(en.Date(*time, "d"), c.day);
  }
}

TEST(HistoryFormatTest, FillPutsEachValueInItsSlotOnce) {
  EXPECT_EQ(HistoryFormat::Fill("{0} g of {1} g, {2}", {"96.5", "130.5", "74%"}),
            "96.5 g of 130.5 g, 74%");
  EXPECT_EQ(HistoryFormat::Fill("{1} before {0}", {"a", "b"}), "b before a");
  // A value that looks like a slot is not filled again; a slot without a value stays.
  EXPECT_EQ(HistoryFormat::Fill("{0} and {1}", {"{1}", "x"}), "{1} and x");
  EXPECT_EQ(HistoryFormat::Fill("{0} and {3}", {"a"}), "a and {3}");
}

}  // namespace

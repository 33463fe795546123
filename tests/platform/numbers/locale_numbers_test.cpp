/*
 * Checks how LocaleNumbers writes floats and reads them back under each locale's separators,
 * digits and signs. Format gives a short form without grouping, FormatN a grouped form with two
 * decimals, and FormatTyped a form that parses to exactly the same float. TryParse, ParseStrict
 * and WhyUnreadable judge the same kind of text but report failure as a bool, an exception or a
 * reason. Most tests are tables, one row per locale and input, and the later ones send formatted
 * text through the parser to show that both directions agree.
 */
#include "platform/numbers/locale_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/numbers/number_parse_error.h"

namespace {

// The value is a float, so a row's text follows the nearest float and not the decimal written in
// the table.
struct FormatCase {
  const char* locale;
  float value;
  const char* expected;
};

// One text to read and the outcome expected under the locale's own separators.
struct ParseCase {
  const char* locale;
  const char* text;
  bool ok;
  float expected;  // ignored when !ok
};

TEST(LocaleNumbersFormat, DefaultFormatTable) {
  // The short form keeps at most seven significant digits, drops trailing zeros and never groups.
  // From 0.0001 up to below 10000000 it is fixed, outside that it has an exponent of at least two
  // digits: 9999999 stays as it is, while 12345678 becomes 1.234568E+07. Negative zero loses its
  // sign.
  const std::vector<FormatCase> cases = {
      {"en", 40.5f, "40.5"},
      {"en", 150.0f, "150"},
      {"en", 78.36001f, "78.36001"},
      {"en", 8.5f, "8.5"},
      {"en", -27.0f, "-27"},
      {"en", 31.0f, "31"},
      {"en", 46.5f, "46.5"},
      {"en", 1234.5f, "1234.5"},
      {"en", 65747.125f, "65747.13"},  // exact tie rounds away from zero
      {"en", -65747.125f, "-65747.13"},
      {"en", 0.1f, "0.1"},
      {"en", 0.0001f, "0.0001"},  // stored as 9.99999975e-05: rounding lifts it to fixed form
      {"en", 0.00001f, "1E-05"},
      {"en", -0.00001f, "-1E-05"},
      {"en", 0.00012345678f, "0.0001234568"},
      {"en", 999999.9f, "999999.9"},
      {"en", 999999.96875f, "1000000"},  // rounds up into the next decade, still fixed
      {"en", 9999999.0f, "9999999"},
      {"en", 10000000.0f, "1E+07"},
      {"en", 12345678.0f, "1.234568E+07"},
      {"en", -12345678.0f, "-1.234568E+07"},
      {"en", 1e38f, "1E+38"},
      {"en", FLT_MAX, "3.402823E+38"},
      {"en", std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {"en", 0.0f, "0"},
      {"en", -0.0f, "0"},
      {"de", 40.5f, "40,5"},
      {"de", 1234.5f, "1234,5"},
      {"de", -27.0f, "-27"},
      {"de", 65747.125f, "65747,13"},
      {"de", 0.0001f, "0,0001"},
      {"de", 12345678.0f, "1,234568E+07"},
      {"el", 40.5f, "40,5"},
      {"el", 0.00001f, "1E-05"},
      {"el", 12345678.0f, "1,234568E+07"},
      {"fr", 40.5f, "40,5"},
      {"fr", 1234.5f, "1234,5"},
      {"fr", -27.0f, "-27"},
      {"es", 1234.5f, "1234,5"},
      {"de_AT", 40.5f, "40,5"},
      {"sv", -27.0f, "\u221227"},  // the locale's own minus sign
      {"sv", 0.00001f, "1E\u221205"},
  };
  for (const FormatCase& c : cases) {
    // Names the row in a failure message, since all rows share the one expectation below.
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.value));
    EXPECT_EQ(LocaleNumbers(c.locale).Format(c.value), c.expected);
  }
}

TEST(LocaleNumbersFormat, CounterFormatTable) {
  // The counter form has two decimals, ties rounded away from zero (0.125 gives 0.13) and the
  // locale's grouping, which for "hi" is three digits and then twos. A value that rounds to zero
  // loses its minus sign: -0.001 gives 0.00.
  const std::vector<FormatCase> cases = {
      {"en", 150.0f, "150.00"},
      {"en", 1234.5f, "1,234.50"},
      {"en", 1234567.0f, "1,234,567.00"},
      {"en", 0.125f, "0.13"},
      {"en", -0.125f, "-0.13"},
      {"en", 0.015f, "0.01"},  // stored just below the tie
      {"en", -0.001f, "0.00"},
      {"en", -0.0f, "0.00"},
      {"en", 0.0f, "0.00"},
      {"en", 999.0f, "999.00"},
      {"de", 1234.5f, "1.234,50"},
      {"de", -0.004f, "0,00"},
      {"el", 1234.5f, "1.234,50"},
      {"es", 1234.5f, "1.234,50"},  // grouped below 10,000 too, like every larger value
      {"es", 12345.5f, "12.345,50"},
      {"es", 999.0f, "999,00"},
      {"fr", 1234.5f, "1\u202F234,50"},
      {"de_AT", 1234.5f, "1\u00A0234,50"},
      {"hi", 1234567.0f, "12,34,567.00"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.value));
    EXPECT_EQ(LocaleNumbers(c.locale).FormatN(c.value), c.expected);
  }
}

// Neither form puts decimals or grouping on these values. The sign of a NaN is dropped, that of an
// infinity is kept.
TEST(LocaleNumbersFormat, NonFiniteValuesGiveClearText) {
  const LocaleNumbers en("en");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(en.Format(nan), "NaN");
  EXPECT_EQ(en.Format(-nan), "NaN");
  EXPECT_EQ(en.Format(inf), "\u221E");
  EXPECT_EQ(en.Format(-inf), "-\u221E");
  EXPECT_EQ(en.FormatN(nan), "NaN");
  EXPECT_EQ(en.FormatN(-inf), "-\u221E");
}

TEST(LocaleNumbersParse, ParseTable) {
  // Separators must stand where the locale puts them. In English "1,234.5" reads as 1234.5, but
  // "1,5" is refused instead of being taken for 15 or 1.5; in German "1.234" is 1234 and "40.5" is
  // refused. Locales that group with a special space also take a plain one. Outer blanks, a
  // leading plus and an exponent are allowed. Beyond the float range a text is refused, while one
  // too close to zero reads as zero.
  const std::vector<ParseCase> cases = {
      {"en", "150", true, 150.0f},
      {"en", "0150", true, 150.0f},
      {"en", "150.0", true, 150.0f},
      {"en", "  40.5\t", true, 40.5f},
      {"en", "+5", true, 5.0f},
      {"en", "-27", true, -27.0f},
      {"en", ".5", true, 0.5f},
      {"en", "5.", true, 5.0f},
      {"en", "1,234.5", true, 1234.5f},
      {"en", "1,234,567", true, 1234567.0f},
      {"en", "1e3", true, 1000.0f},
      {"en", "2.5E-3", true, 0.0025f},
      {"en", "1E+2", true, 100.0f},
      {"en", "-1.5e-3", true, -0.0015f},
      {"en", "0.1", true, 0.1f},
      {"en", "3.4028235e38", true, FLT_MAX},
      {"en", "1e-50", true, 0.0f},  // closer to zero than any float
      {"en", "1,23", false, 0},
      {"en", "1,5", false, 0},
      {"en", "12,34,567", false, 0},
      {"en", "1,,234", false, 0},
      {"en", ",123", false, 0},
      {"en", "1,234,", false, 0},
      {"en", "1,234.5,6", false, 0},
      {"en", "1 234", false, 0},
      {"en", "1.2.3", false, 0},
      {"en", "12abc", false, 0},
      {"en", "", false, 0},
      {"en", " ", false, 0},
      {"en", ".", false, 0},
      {"en", "-", false, 0},
      {"en", "1e", false, 0},
      {"en", "1e+", false, 0},
      {"en", "e5", false, 0},
      {"en", "--5", false, 0},
      {"en", "5-", false, 0},
      {"en", "+-5", false, 0},
      {"en", "NaN", false, 0},
      {"en", "Infinity", false, 0},
      {"en", "\u221E", false, 0},
      {"en", "inf", false, 0},
      {"en", "1e39", false, 0},
      {"en", "-1e39", false, 0},
      {"en", "3.5e38", false, 0},
      {"en", "0x10", false, 0},
      {"en", "1\xFF", false, 0},  // not UTF-8
      {"de", "1,5", true, 1.5f},
      {"de", "40,5", true, 40.5f},
      {"de", "1.234,5", true, 1234.5f},
      {"de", "1.234", true, 1234.0f},
      {"de", "-3,25e2", true, -325.0f},
      {"de", "40.5", false, 0},
      {"de", "1,234.5", false, 0},
      {"de", "1.23", false, 0},
      {"el", "40,5", true, 40.5f},
      {"el", "1.234,5", true, 1234.5f},
      {"el", "1e3", true, 1000.0f},
      {"el", "1E3", true, 1000.0f},
      {"el", "40.5", false, 0},
      {"fr", "40,5", true, 40.5f},
      {"fr", "1\u202F234,5", true, 1234.5f},
      {"fr", "1\u00A0234,5", true, 1234.5f},
      {"fr", "1 234,5", true, 1234.5f},
      {"fr", "1 23,5", false, 0},
      {"fr", "40.5", false, 0},
      {"es", "1.234,5", true, 1234.5f},
      {"es", "1234,5", true, 1234.5f},
      {"es", "40.5", false, 0},
      {"de_AT", "1 234,5", true, 1234.5f},
      {"de_AT", "40,5", true, 40.5f},
      {"sv", "\u221227", true, -27.0f},
      {"sv", "-27", true, -27.0f},
      {"hi", "12,34,567", true, 1234567.0f},
      {"hi", "1,234,567", false, 0},
      {"ar", "\u0661\u0662\u0663\u066B\u0665", true, 123.5f},  // native digits and separator
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
    // Starts at a value no row expects, so the check below proves that a failed parse writes 0 and
    // doesn't leave the caller's old number.
    float out = 99.0f;
    const bool ok = LocaleNumbers(c.locale).TryParse(c.text, out);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(out, c.ok ? c.expected : 0.0f);
  }
}

TEST(LocaleNumbersParse, NegativeZeroAndTinyNegativesKeepTheirSign) {
  const LocaleNumbers en("en");
  float out = 1.0f;
  ASSERT_TRUE(en.TryParse("-0", out));
  // Negative zero compares equal to 0.0f, so only signbit can show that the sign was kept.
  EXPECT_TRUE(out == 0.0f && std::signbit(out));
  ASSERT_TRUE(en.TryParse("-1e-60", out));
  EXPECT_TRUE(out == 0.0f && std::signbit(out));
  // Reading keeps the sign, but the short form doesn't show it.
  EXPECT_EQ(en.Format(out), "0");
}

TEST(LocaleNumbersParse, StrictParseReturnsValueOrThrowsNamingTheInput) {
  const LocaleNumbers de("de");
  // Blanks around the number are allowed here as well; strict refers to throwing instead of
  // returning false.
  EXPECT_EQ(de.ParseStrict(" 1,5 "), 1.5f);
  try {
    de.ParseStrict("40.5");
    FAIL() << "expected NumberParseError";
  } catch (const NumberParseError& error) {
    // The error carries the text as it was typed and quotes it in its message.
    EXPECT_EQ(error.Input(), "40.5");
    EXPECT_NE(std::string(error.what()).find("\"40.5\""), std::string::npos) << error.what();
  }
  EXPECT_THROW(LocaleNumbers("en").ParseStrict(""), NumberParseError);
  EXPECT_THROW(LocaleNumbers("en").ParseStrict("NaN"), NumberParseError);
}

TEST(LocaleNumbersParse, WhyATextIsNoNumber) {
  using Problem = LocaleNumbers::ReadProblem;
  // Blank text, a no-break space included, counts as Empty. TooLarge is for well-formed numbers
  // beyond the float range, such as 1e39, so a user can be told the difference from a typing
  // mistake. A number that shrinks to zero, 1e-50, is no problem at all.
  const struct {
    const char* locale;
    const char* text;
    Problem problem;
  } cases[] = {
      {"en", "150", Problem::None},       {"de", "150,5", Problem::None},
      {"en", "", Problem::Empty},         {"en", " \t ", Problem::Empty},
      {"el", "\u00a0", Problem::Empty},   {"en", "abc", Problem::NotANumber},
      {"en", "1,5", Problem::NotANumber}, {"de", "1.5", Problem::NotANumber},
      {"en", "NaN", Problem::NotANumber}, {"en", "1e39", Problem::TooLarge},
      {"de", "-4e38", Problem::TooLarge}, {"en", "1e-50", Problem::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleNumbers(c.locale).WhyUnreadable(c.text), c.problem)
        << c.locale << " \"" << c.text << "\"";
  }
}

TEST(LocaleNumbersParse, VeryLongInputEndsCleanly) {
  const LocaleNumbers en("en");
  float out = 1.0f;
  // A hundred thousand nines are well formed but beyond the float range, so the parse fails and
  // writes 0.
  EXPECT_FALSE(en.TryParse(std::string(100000, '9'), out));
  EXPECT_EQ(out, 0.0f);
  EXPECT_TRUE(en.TryParse("1." + std::string(100000, '0'), out));
  EXPECT_EQ(out, 1.0f);
  // The one digit that isn't zero stands so far behind the point that the value reads as zero,
  // which is a success.
  EXPECT_TRUE(en.TryParse("0." + std::string(100000, '0') + "1", out));
  EXPECT_EQ(out, 0.0f);
  // Leading zeros add nothing to the size, so length alone is no reason to refuse a number.
  EXPECT_TRUE(en.TryParse(std::string(100000, '0') + "25", out));
  EXPECT_EQ(out, 25.0f);
  EXPECT_FALSE(en.TryParse("1" + std::string(100000, 'x'), out));
  // This exponent doesn't fit a 32-bit integer; it has to end as too large, not wrap round to some
  // small power.
  EXPECT_FALSE(en.TryParse("1e999999999999999999", out));
  EXPECT_TRUE(en.TryParse("1e-999999999999999999", out));
  EXPECT_EQ(out, 0.0f);
  // Zero stays zero whatever its exponent, so the huge power must not make it too large.
  EXPECT_TRUE(en.TryParse("0e999999999999999999", out));
  EXPECT_EQ(out, 0.0f);
}

// Whatever a locale shows, it reads back: the two forms of a value, parsed again, give the
// value the English text stands for.
TEST(LocaleNumbersParse, FormattedTextReadsBackInEveryLocale) {
  const std::vector<float> values = {0.0f,     -27.0f,     40.5f,  1234.5f,   65747.125f,
                                     0.00001f, 12345678.f, -3e38f, 78.36001f, 0.125f};
  // English serves as the yardstick: its text is parsed to learn which number the rounded form
  // stands for, and each locale must read its own text as that number.
  const LocaleNumbers en("en");
  for (const char* locale : {"en", "de", "de_AT", "el", "fr", "es", "sv", "hi", "ar", "de_CH"}) {
    const LocaleNumbers numbers(locale);
    for (float value : values) {
      SCOPED_TRACE(std::string(locale) + " " + std::to_string(value));
      float shown = 0.0f;
      // Starts at 1 so that a zero has to be written by the parser.
      float read = 1.0f;
      // The comparison can't use the value itself, since formatting rounds: 65747.125 is shown as
      // 65747.13 and 0.00001 in the counter form as 0.00.
      ASSERT_TRUE(en.TryParse(en.Format(value), shown));
      EXPECT_TRUE(numbers.TryParse(numbers.Format(value), read)) << numbers.Format(value);
      EXPECT_EQ(read, shown);
      ASSERT_TRUE(en.TryParse(en.FormatN(value), shown));
      EXPECT_TRUE(numbers.TryParse(numbers.FormatN(value), read)) << numbers.FormatN(value);
      EXPECT_EQ(read, shown);
    }
  }
}

TEST(LocaleNumbersLocale, UnknownTagsFallBackToEnglish) {
  for (const char* tag : {"", "xx_YY", "C", "POSIX", "zz"}) {
    SCOPED_TRACE(tag);
    const LocaleNumbers numbers(tag);
    // The tag reports the locale in use, not the one asked for, so a caller can see that English
    // took over.
    EXPECT_EQ(numbers.LocaleTag(), "en");
    EXPECT_EQ(numbers.Format(1234.5f), "1234.5");
    EXPECT_EQ(numbers.FormatN(1234.5f), "1,234.50");
    float out = 0.0f;
    EXPECT_TRUE(numbers.TryParse("1,234.5", out));
    EXPECT_EQ(out, 1234.5f);
  }
}

TEST(LocaleNumbersLocale, KnownTagsKeepTheirRegionAndDropACharset) {
  // A region is kept because it can change the format: "de_AT" groups with a no-break space where
  // "de" uses a point.
  EXPECT_EQ(LocaleNumbers("de_AT").LocaleTag(), "de_AT");
  EXPECT_EQ(LocaleNumbers("de-DE").LocaleTag(), "de_DE");
  // The charset is cut before the lookup; "de_DE.UTF-8" must not end up as an unknown tag and so
  // as English.
  const LocaleNumbers posix("de_DE.UTF-8");
  EXPECT_EQ(posix.LocaleTag(), "de_DE");
  EXPECT_EQ(posix.Format(40.5f), "40,5");
}

TEST(LocaleNumbersLocale, CopiesBehaveAlike) {
  const LocaleNumbers original("el");
  LocaleNumbers copy = original;
  EXPECT_EQ(copy.LocaleTag(), "el");
  EXPECT_EQ(copy.Format(40.5f), original.Format(40.5f));
  // Assigning from a temporary replaces the Greek format in the copy; the copy must work after the
  // temporary is gone, and the original must still write a comma.
  copy = LocaleNumbers("en");
  EXPECT_EQ(copy.Format(40.5f), "40.5");
  EXPECT_EQ(original.Format(40.5f), "40,5");
}

// The text a field is filled with to log an amount again reads back as exactly that float, in
// every locale: the usual form where it does, more digits where seven are not enough.
TEST(LocaleNumbersTyped, TextThatReadsBackAsTheSameFloat) {
  // Several values need more than the seven digits of Format: 1.2345679 would become 1.234568. The
  // literal 16777217 isn't a float and is stored as 16777216, which the short form would show as
  // 1.677722E+07, a different number.
  const float values[] = {150.0f,           40.5f,   1.2345679f, 0.1f + 0.2f, 16777217.0f,
                          -0.000123456789f, 3.4e38f, -1e-30f};
  const LocaleNumbers english("en");
  const LocaleNumbers german("de");
  const LocaleNumbers greek("el");
  for (const float value : values) {
    for (const LocaleNumbers* numbers : {&english, &german, &greek}) {
      SCOPED_TRACE(numbers->FormatTyped(value));
      float back = 0;
      ASSERT_TRUE(numbers->TryParse(numbers->FormatTyped(value), back));
      // Compared exactly, without a tolerance, because logging an amount again must not shift it.
      EXPECT_EQ(back, value);
    }
  }
  // Where the short form already reads back as the same float it is used unchanged; extra digits
  // appear only when needed, as for 1.2345679.
  EXPECT_EQ(english.FormatTyped(40.5f), "40.5");
  EXPECT_EQ(german.FormatTyped(40.5f), "40,5");
  EXPECT_EQ(english.FormatTyped(1.2345679f), "1.2345679");
  EXPECT_EQ(german.FormatTyped(1.2345679f), "1,2345679");
}

}  // namespace

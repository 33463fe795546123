// The pieces of a locale's number notation that reading typed text needs: separators, signs,
// the exponent mark, the native digits and the grouping sizes, copied out of ICU once so that
// reading never touches ICU objects.
#pragma once

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>

class NumberSymbols {
 public:
  static NumberSymbols ForLocale(const icu::Locale& locale);

  icu::UnicodeString decimalSeparator{u"."};
  icu::UnicodeString groupSeparator{u","};
  icu::UnicodeString minusSign{u"-"};
  icu::UnicodeString plusSign{u"+"};
  icu::UnicodeString exponentSymbol{u"E"};
  std::array<UChar32, 10> digits{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // Digits in the group right of the decimal side, and in each group further left
  // (they differ in Indian-style grouping: 12,34,567).
  int primaryGroupSize = 3;
  int secondaryGroupSize = 3;
};

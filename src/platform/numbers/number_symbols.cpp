/*
 * Fills a set of symbols that starts out English, so what ICU cannot supply keeps its English
 * value. Separators, signs and digits come from the locale's symbols, the group sizes from its
 * default number format; DecimalTextReader then works from the copy.
 */
#include "platform/numbers/number_symbols.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>

#include <memory>

#include "platform/log/log.h"

NumberSymbols NumberSymbols::ForLocale(const icu::Locale& locale) {
  NumberSymbols result;
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) {
    Log::Error(std::string("number symbols unavailable for locale ") + locale.getName() +
               ", using English ones");
    return result;
  }
  using S = icu::DecimalFormatSymbols;
  result.decimalSeparator = symbols.getSymbol(S::kDecimalSeparatorSymbol);
  result.groupSeparator = symbols.getSymbol(S::kGroupingSeparatorSymbol);
  result.minusSign = symbols.getSymbol(S::kMinusSignSymbol);
  result.plusSign = symbols.getSymbol(S::kPlusSignSymbol);
  result.exponentSymbol = symbols.getSymbol(S::kExponentialSymbol);
  const S::ENumberFormatSymbol digitSymbols[10] = {
      S::kZeroDigitSymbol,  S::kOneDigitSymbol,  S::kTwoDigitSymbol, S::kThreeDigitSymbol,
      S::kFourDigitSymbol,  S::kFiveDigitSymbol, S::kSixDigitSymbol, S::kSevenDigitSymbol,
      S::kEightDigitSymbol, S::kNineDigitSymbol};
  for (int i = 0; i < 10; ++i) {
    const icu::UnicodeString& digit = symbols.getSymbol(digitSymbols[i]);
    // A digit that is not one code point keeps its ASCII value, as the reader compares single code
    // points.
    if (digit.countChar32() == 1) {
      result.digits[i] = digit.char32At(0);
    }
  }

  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  // When the format could not be made or does not group, both sizes stay 3.
  if (const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(format.get());
      U_SUCCESS(status) && decimal != nullptr && decimal->getGroupingSize() > 0) {
    result.primaryGroupSize = decimal->getGroupingSize();
    const int secondary = decimal->getSecondaryGroupingSize();
    // ICU gives 0 when there is no separate secondary size, so 3 and 0 become 3 and 3.
    result.secondaryGroupSize = secondary > 0 ? secondary : result.primaryGroupSize;
  }
  return result;
}

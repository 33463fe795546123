#include "platform/numbers/locale_numbers.h"

#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/log/log.h"
#include "platform/numbers/decimal_text_reader.h"
#include "platform/numbers/float_decimal.h"
#include "platform/numbers/number_parse_error.h"

namespace {

using icu::number::LocalizedNumberFormatter;
using icu::number::NumberFormatter;

constexpr int kSignificantDigits = 7;
constexpr int kLowestFixedExponent = -4;
constexpr int kHighestFixedExponent = 6;

// At most 7 significant digits, trailing zeros dropped, no grouping. The value arrives
// already rounded, so ICU only lays it out in the locale's digits, separator and minus sign.
constexpr char16_t kGeneralSkeleton[] = u"@###### group-off";
// Up to 9 significant digits, which any 32-bit float needs to read back as itself.
constexpr char16_t kTypedSkeleton[] = u"@######## group-off";
constexpr int kFloatDigits = 9;
// "E" form exponents: at least two digits, sign always shown in the locale's symbols.
constexpr char16_t kExponentSkeleton[] = u"integer-width/+00 sign-always group-off";
// Two decimals, ties away from zero, no minus sign on a value that rounds to zero. Grouping
// is "on-aligned": every value from 1000 up is grouped with the locale's group sizes, so
// locales whose default omits the separator below 10,000 (Spanish, Polish) still show
// 1.234,50 and the counter's text does not change shape when it crosses 10,000.
constexpr char16_t kCounterSkeleton[] = u".00 group-on-aligned rounding-mode-half-up sign-negative";

bool HasNumberData(const std::string& language) {
  static const std::set<std::string> languages = [] {
    std::set<std::string> result;
    int32_t count = 0;
    const icu::Locale* available = icu::NumberFormat::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) {
      result.insert(available[i].getLanguage());
    }
    return result;
  }();
  return languages.count(language) > 0;
}

// POSIX-style tags may carry a charset ("de_DE.UTF-8"); ICU wants it gone.
icu::Locale ResolveLocale(std::string_view tag) {
  std::string name(tag);
  if (const auto dot = name.find('.'); dot != std::string::npos) {
    const auto at = name.find('@', dot);
    name.erase(dot, at == std::string::npos ? std::string::npos : at - dot);
  }
  icu::Locale locale(name.c_str());
  if (name.empty() || locale.isBogus() || !HasNumberData(locale.getLanguage())) {
    return icu::Locale("en");
  }
  return locale;
}

LocalizedNumberFormatter MakeFormatter(const char16_t* skeleton, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  LocalizedNumberFormatter formatter =
      NumberFormatter::forSkeleton(skeleton, status).locale(locale);
  if (U_FAILURE(status)) {
    Log::Error(std::string("number format set-up failed: ") + u_errorName(status));
  }
  return formatter;
}

std::string ToUtf8(const icu::number::FormattedNumber& formatted, UErrorCode& status) {
  std::string text;
  if (U_SUCCESS(status)) {
    formatted.toString(status).toUTF8String(text);
  }
  return text;
}

// Plain ASCII text when ICU fails at run time, so the caller still shows something.
std::string Fallback(const std::string& decimalText, UErrorCode status) {
  Log::Error(std::string("number formatting failed (") + u_errorName(status) + ") for " +
             decimalText);
  return decimalText;
}

// NaN carries no meaningful sign, so it is shown unsigned; infinities keep theirs.
std::string FormatNonFinite(const LocalizedNumberFormatter& formatter, float value) {
  UErrorCode status = U_ZERO_ERROR;
  const double shown =
      std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(value);
  std::string text = ToUtf8(formatter.formatDouble(shown, status), status);
  return U_SUCCESS(status) ? text : Fallback(std::isnan(value) ? "NaN" : "Infinity", status);
}

}  // namespace

struct LocaleNumbers::State {
  explicit State(const icu::Locale& locale)
      : tag(locale.getName()),
        general(MakeFormatter(kGeneralSkeleton, locale)),
        exponent(MakeFormatter(kExponentSkeleton, locale)),
        counter(MakeFormatter(kCounterSkeleton, locale)),
        typed(MakeFormatter(kTypedSkeleton, locale)),
        reader(NumberSymbols::ForLocale(locale)) {}

  std::string tag;
  LocalizedNumberFormatter general;
  LocalizedNumberFormatter exponent;
  LocalizedNumberFormatter counter;
  LocalizedNumberFormatter typed;
  DecimalTextReader reader;
};

LocaleNumbers::LocaleNumbers(std::string_view localeTag)
    : state_(std::make_shared<const State>(ResolveLocale(localeTag))) {}

const LocaleNumbers& LocaleNumbers::OrEnglish(const LocaleNumbers* numbers) {
  static const LocaleNumbers english("en");
  return numbers ? *numbers : english;
}

std::string LocaleNumbers::Format(float value) const {
  if (!std::isfinite(value)) {
    return FormatNonFinite(state_->general, value);
  }
  UErrorCode status = U_ZERO_ERROR;
  const FloatDecimal rounded = FloatDecimal::Exact(value).RoundedTo(kSignificantDigits);
  const int exponent = rounded.Exponent();
  if (rounded.IsZero() || (exponent >= kLowestFixedExponent && exponent <= kHighestFixedExponent)) {
    const std::string decimal = rounded.ToDecimalText();
    std::string text = ToUtf8(state_->general.formatDecimal(decimal, status), status);
    return U_SUCCESS(status) ? text : Fallback(decimal, status);
  }
  const std::string mantissa = rounded.MantissaText();
  std::string text = ToUtf8(state_->general.formatDecimal(mantissa, status), status);
  text += 'E';
  text += ToUtf8(state_->exponent.formatInt(exponent, status), status);
  return U_SUCCESS(status) ? text : Fallback(rounded.ToDecimalText(), status);
}

std::string LocaleNumbers::FormatTyped(float value) const {
  const std::string shown = Format(value);
  if (!std::isfinite(value) || state_->reader.Read(shown) == value) {
    return shown;
  }
  // The fewest digits past the usual seven that read back as the same float.
  for (int digits = kSignificantDigits + 1; digits <= kFloatDigits; ++digits) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string decimal = FloatDecimal::Exact(value).RoundedTo(digits).ToDecimalText();
    std::string text = ToUtf8(state_->typed.formatDecimal(decimal, status), status);
    if (U_SUCCESS(status) && state_->reader.Read(text) == value) {
      return text;
    }
  }
  return shown;
}

std::string LocaleNumbers::FormatN(float value) const {
  if (!std::isfinite(value)) {
    return FormatNonFinite(state_->counter, value);
  }
  UErrorCode status = U_ZERO_ERROR;
  const std::string decimal = FloatDecimal::Exact(value).ToDecimalText();
  std::string text = ToUtf8(state_->counter.formatDecimal(decimal, status), status);
  return U_SUCCESS(status) ? text : Fallback(decimal, status);
}

bool LocaleNumbers::TryParse(std::string_view text, float& out) const {
  const std::optional<float> value = state_->reader.Read(text);
  out = value.value_or(0.0f);
  return value.has_value();
}

float LocaleNumbers::ParseStrict(std::string_view text) const {
  const std::optional<float> value = state_->reader.Read(text);
  if (!value) {
    throw NumberParseError(text, state_->tag);
  }
  return *value;
}

LocaleNumbers::ReadProblem LocaleNumbers::WhyUnreadable(std::string_view text) const {
  bool tooLarge = false;
  if (state_->reader.Read(text, &tooLarge)) {
    return ReadProblem::None;
  }
  if (tooLarge) {
    return ReadProblem::TooLarge;
  }
  const icu::UnicodeString typed = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  for (int32_t i = 0; i < typed.length(); i = typed.moveIndex32(i, 1)) {
    if (!u_isUWhiteSpace(typed.char32At(i))) {
      return ReadProblem::NotANumber;
    }
  }
  return ReadProblem::Empty;
}

const std::string& LocaleNumbers::LocaleTag() const {
  return state_->tag;
}

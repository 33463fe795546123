/*
 * Reads a number in one pass and leaves the rounding to std::from_chars. The constructor lists the
 * accepted group separators; Read then trims the text and moves a cursor over sign, integer part,
 * fraction and exponent in that order, collecting the digits as ASCII whatever script they were
 * typed in. Anything left under the cursor at the end rejects the text. The digits are converted
 * without the sign, which is applied to the result.
 */
#include "platform/numbers/decimal_text_reader.h"

#include <unicode/uchar.h>

#include <charconv>
#include <string>
#include <system_error>
#include <utility>

namespace {

// Exponents with more digits than this are beyond any float whatever the mantissa.
constexpr int kMaxExponentDigits = 9;

// Keeps a reference to the text, so the text must outlive it. Positions are UTF-16 units, and a
// failed take leaves the position where it was.
class Cursor {
 public:
  Cursor(const icu::UnicodeString& text, int begin, int end)
      : text_(text), pos_(begin), end_(end) {}

  bool AtEnd() const { return pos_ >= end_; }

  // Consumes `token` if the text continues with it.
  bool Take(const icu::UnicodeString& token) {
    const int length = token.length();
    // An empty symbol must not match: an empty group separator would succeed after the digits of
    // "12", open a new group with nothing in it and get the number rejected.
    if (length == 0 || end_ - pos_ < length || text_.compare(pos_, length, token) != 0) {
      return false;
    }
    pos_ += length;
    return true;
  }

  // Sets `negative` only for a minus sign, so the caller must start it at false. ASCII signs are
  // accepted next to the locale's own.
  bool TakeSign(const NumberSymbols& symbols, bool& negative) {
    if (Take(symbols.minusSign) || Take(u"-")) {
      negative = true;
      return true;
    }
    return Take(symbols.plusSign) || Take(u"+");
  }

  // Consumes one digit (ASCII or the locale's own) and returns its value, or -1.
  int TakeDigit(const NumberSymbols& symbols) {
    if (AtEnd()) {
      return -1;
    }
    const UChar32 c = text_.char32At(pos_);
    int value = -1;
    if (c >= '0' && c <= '9') {
      value = static_cast<int>(c - '0');
    } else {
      for (int i = 0; i < 10; ++i) {
        if (symbols.digits[i] == c) {
          value = i;
          break;
        }
      }
    }
    if (value >= 0) {
      pos_ = text_.moveIndex32(pos_, 1);
    }
    return value;
  }

 private:
  const icu::UnicodeString& text_;
  int pos_;
  int end_;
};

// Gives the range [begin, end) in UTF-16 units; text of white space alone gives an empty range,
// which Read later rejects for having no digits.
std::pair<int, int> TrimmedRange(const icu::UnicodeString& text) {
  int begin = 0;
  int end = text.length();
  while (begin < end && u_isUWhiteSpace(text.char32At(begin))) {
    begin = text.moveIndex32(begin, 1);
  }
  while (end > begin) {
    const int previous = text.moveIndex32(end, -1);
    if (!u_isUWhiteSpace(text.char32At(previous))) {
      break;
    }
    end = previous;
  }
  return {begin, end};
}

// The decimal order of magnitude (value < 10^order) of the digits read, used only to tell
// overflow from underflow when the float conversion reports the value out of range.
long long MagnitudeOrder(const std::string& integerDigits, const std::string& fractionDigits,
                         long long exponent) {
  const auto firstNonZero = integerDigits.find_first_not_of('0');
  if (firstNonZero != std::string::npos) {
    return static_cast<long long>(integerDigits.size() - firstNonZero) + exponent;
  }
  const auto fractionNonZero = fractionDigits.find_first_not_of('0');
  // For "00123" after the point the first non-zero index is 2, so the order is -2 plus the
  // exponent. One of the two strings must hold a digit other than 0.
  return -static_cast<long long>(fractionNonZero) + exponent;
}

}  // namespace

DecimalTextReader::DecimalTextReader(NumberSymbols symbols) : symbols_(std::move(symbols)) {
  groupForms_[groupFormCount_++] = symbols_.groupSeparator;
  const icu::UnicodeString& group = symbols_.groupSeparator;
  if (group.countChar32() == 1 && u_isUWhiteSpace(group.char32At(0))) {
    for (const char16_t* space : {u" ", u"\u00A0", u"\u202F"}) {
      if (group != icu::UnicodeString(space)) {
        groupForms_[groupFormCount_++] = icu::UnicodeString(space);
      }
    }
  } else if (group == icu::UnicodeString(u"\u2019")) {
    groupForms_[groupFormCount_++] = icu::UnicodeString(u"'");
  }
}

std::optional<float> DecimalTextReader::Read(std::string_view text) const {
  bool tooLarge = false;
  return Read(text, &tooLarge);
}

std::optional<float> DecimalTextReader::Read(std::string_view text, bool* tooLarge) const {
  *tooLarge = false;
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  const auto [begin, end] = TrimmedRange(unicode);
  Cursor cursor(unicode, begin, end);

  bool negative = false;
  cursor.TakeSign(symbols_, negative);

  // Integer part: groups are checked as they close; the first may be short, the last
  // (right next to the decimal side) has the primary size, those between the secondary size.
  std::string integerDigits;
  int groupLength = 0;
  int separators = 0;
  for (;;) {
    const int digit = cursor.TakeDigit(symbols_);
    if (digit >= 0) {
      integerDigits.push_back(static_cast<char>('0' + digit));
      ++groupLength;
      continue;
    }
    // A separator is looked for only after a digit, so a leading or doubled one stays unread and
    // the text is rejected further down.
    if (groupLength == 0) {
      break;
    }
    bool tookGroup = false;
    for (int i = 0; i < groupFormCount_ && !tookGroup; ++i) {
      tookGroup = cursor.Take(groupForms_[i]);
    }
    if (!tookGroup) {
      break;
    }
    // With sizes 3 and 2, "12,34,567" passes: 12 has at most 2 digits, 34 exactly 2, and 567 is
    // left for the check after the loop.
    const bool validGroup = separators == 0 ? groupLength <= symbols_.secondaryGroupSize
                                            : groupLength == symbols_.secondaryGroupSize;
    if (!validGroup) {
      return std::nullopt;
    }
    ++separators;
    groupLength = 0;
  }
  // Without separators any length is fine. "1,23" fails here, and so does "1," because its last
  // group is empty.
  if (separators > 0 && groupLength != symbols_.primaryGroupSize) {
    return std::nullopt;
  }

  std::string fractionDigits;
  if (cursor.Take(symbols_.decimalSeparator)) {
    for (int digit = cursor.TakeDigit(symbols_); digit >= 0; digit = cursor.TakeDigit(symbols_)) {
      fractionDigits.push_back(static_cast<char>('0' + digit));
    }
  }
  if (integerDigits.empty() && fractionDigits.empty()) {
    return std::nullopt;
  }

  bool exponentNegative = false;
  std::string exponentDigits;  // without leading zeros
  if (cursor.Take(symbols_.exponentSymbol) || cursor.Take(u"e") || cursor.Take(u"E")) {
    cursor.TakeSign(symbols_, exponentNegative);
    bool anyDigit = false;
    for (int digit = cursor.TakeDigit(symbols_); digit >= 0; digit = cursor.TakeDigit(symbols_)) {
      anyDigit = true;
      if (digit != 0 || !exponentDigits.empty()) {
        exponentDigits.push_back(static_cast<char>('0' + digit));
      }
    }
    // A mark without digits, as in "5e", is rejected, while "5e00" passes with an empty digit
    // string and gets no exponent below.
    if (!anyDigit) {
      return std::nullopt;
    }
  }
  if (!cursor.AtEnd()) {
    return std::nullopt;
  }

  // Settled before the size of the exponent matters, so "0e9999999999" is zero rather than out of
  // range; MagnitudeOrder also relies on this.
  const bool zeroMantissa = integerDigits.find_first_not_of('0') == std::string::npos &&
                            fractionDigits.find_first_not_of('0') == std::string::npos;
  if (zeroMantissa) {
    return negative ? -0.0f : 0.0f;
  }
  if (exponentDigits.size() > kMaxExponentDigits) {
    if (!exponentNegative) {
      return std::nullopt;
    }
    return negative ? -0.0f : 0.0f;
  }

  std::string ascii;
  ascii.reserve(integerDigits.size() + fractionDigits.size() + exponentDigits.size() + 4);
  ascii += integerDigits.empty() ? "0" : integerDigits;
  if (!fractionDigits.empty()) {
    ascii += '.';
    ascii += fractionDigits;
  }
  if (!exponentDigits.empty()) {
    ascii += exponentNegative ? "e-" : "e";
    ascii += exponentDigits;
  }
  float magnitude = 0.0f;
  const auto [last, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude);
  // On a range error from_chars still points past the whole number, so this check lets it through
  // and the next one decides.
  if (last != ascii.data() + ascii.size()) {
    return std::nullopt;
  }
  if (error == std::errc::result_out_of_range) {
    long long exponent = exponentDigits.empty() ? 0 : std::stoll(exponentDigits);
    if (exponentNegative) {
      exponent = -exponent;
    }
    // A failed "1e39" has order 1 + 39 = 40 and is too large; "1e-50" has 1 - 50 = -49 and becomes
    // zero.
    if (MagnitudeOrder(integerDigits, fractionDigits, exponent) > 0) {
      *tooLarge = true;
      return std::nullopt;  // beyond the float range
    }
    magnitude = 0.0f;  // closer to zero than the smallest float
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

#include "platform/numbers/float_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A float's exact decimal expansion has at most 112 significant digits (the smallest
// subnormals), so printing 121 of them never rounds.
constexpr int kExactFractionDigits = 120;

}  // namespace

FloatDecimal FloatDecimal::Exact(float value) {
  FloatDecimal result;
  if (value == 0.0f) {
    return result;
  }
  char buffer[kExactFractionDigits + 16];
  // The last byte is kept for the terminator.
  const std::to_chars_result printed =
      std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(static_cast<double>(value)),
                    std::chars_format::scientific, kExactFractionDigits);
  *printed.ptr = '\0';
  result.negative_ = std::signbit(value);
  // "d.ddd...e±x": the significant digits are the first and those after the point, up to the
  // last that is not 0; they are copied once, as most are short.
  const char* exponent = std::strchr(buffer, 'e');
  const char* end = exponent;
  while (end > buffer + 2 && end[-1] == '0') {
    --end;
  }
  result.digits_.reserve(static_cast<std::size_t>(end - buffer - 1));
  result.digits_.push_back(buffer[0]);
  result.digits_.append(buffer + 2, static_cast<std::size_t>(end - (buffer + 2)));
  result.exponent_ = std::atoi(exponent + 1);
  return result;
}

FloatDecimal FloatDecimal::RoundedTo(int significantDigits) const {
  if (digits_.size() <= static_cast<size_t>(significantDigits)) {
    return *this;
  }
  FloatDecimal result = *this;
  const bool roundUp = digits_[significantDigits] >= '5';
  result.digits_.resize(significantDigits);
  if (roundUp) {
    int i = significantDigits - 1;
    for (; i >= 0 && result.digits_[i] == '9'; --i) {
      result.digits_[i] = '0';
    }
    if (i >= 0) {
      ++result.digits_[i];
    } else {
      result.digits_.insert(result.digits_.begin(), '1');
      result.digits_.pop_back();
      ++result.exponent_;
    }
  }
  result.digits_.erase(result.digits_.find_last_not_of('0') + 1);
  return result;
}

std::string FloatDecimal::ToDecimalText() const {
  if (IsZero()) {
    return "0";
  }
  return MantissaText() + "e" + std::to_string(exponent_);
}

std::string FloatDecimal::MantissaText() const {
  if (IsZero()) {
    return "0";
  }
  std::string text = negative_ ? "-" : "";
  text += digits_[0];
  if (digits_.size() > 1) {
    text += '.';
    text.append(digits_, 1);
  }
  return text;
}

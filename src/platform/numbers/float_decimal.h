// The exact decimal value of a 32-bit float as a digit string and a decimal exponent, and its
// rounding to a number of significant digits, half away from zero. Formatting goes through
// this rather than through double so that ties such as 65747.125 round as written, not as a
// shortest round-trip representation happens to suggest.
#pragma once

#include <string>

class FloatDecimal {
 public:
  // `value` must be finite. Negative zero gives plain zero.
  static FloatDecimal Exact(float value);

  FloatDecimal RoundedTo(int significantDigits) const;

  bool IsZero() const { return digits_.empty(); }
  bool Negative() const { return negative_; }
  // Decimal exponent of the first digit: 65747.13 has exponent 4.
  int Exponent() const { return exponent_; }

  // Scientific text ICU reads exactly, such as "-6.574713e4"; "0" for zero.
  std::string ToDecimalText() const;
  // The same digits with exponent 0, such as "-6.574713".
  std::string MantissaText() const;

 private:
  bool negative_ = false;
  std::string digits_;  // significant digits, no leading or trailing zeros
  int exponent_ = 0;
};

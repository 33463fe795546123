// Reads typed text as a decimal number in one locale's notation: optional white space around,
// an optional sign, digits with group separators only where the locale puts them, an optional
// decimal part and an optional exponent. The result is the nearest 32-bit float; text that is
// not such a number, or lies beyond the float range, gives no value. Hand-written over the
// locale's symbols because ICU's own parse accepts more (NaN, infinity, stray grouping) than
// a typed amount should.
#pragma once

#include <optional>
#include <string_view>

#include "platform/numbers/number_symbols.h"

class DecimalTextReader {
 public:
  explicit DecimalTextReader(NumberSymbols symbols);

  std::optional<float> Read(std::string_view text) const;
  // The same; *tooLarge tells whether a text that gives no value was a number beyond the range.
  std::optional<float> Read(std::string_view text, bool* tooLarge) const;

 private:
  NumberSymbols symbols_;
  // Ways to write the group separator: the locale's own, plus what a keyboard offers for it
  // (a plain space where the locale groups with a no-break space, an apostrophe for U+2019).
  icu::UnicodeString groupForms_[4];
  int groupFormCount_ = 0;
};

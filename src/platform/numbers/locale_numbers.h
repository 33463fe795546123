// Numbers as the user sees and types them in one locale: the default display form (at most 7
// significant digits, exponent form outside 1E-04..9999999), the two-decimal grouped "N" form
// of the animated counter, and reading typed text. Built once per locale and cheap to call
// repeatedly; copies share the immutable ICU state, and an instance may be used from any one
// thread at a time. An unknown or empty tag gives English behaviour.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class LocaleNumbers {
 public:
  explicit LocaleNumbers(std::string_view localeTag);
  // `numbers`, or English ones where there are none (a test's engine without the service).
  static const LocaleNumbers& OrEnglish(const LocaleNumbers* numbers);

  std::string Format(float value) const;
  std::string FormatN(float value) const;
  // The text that, typed into a field, reads back as exactly `value` in this locale: the
  // default form when it does, else with as many more significant digits as it takes.
  std::string FormatTyped(float value) const;
  // Lenient read: false and out = 0 when the text is not a number in this locale.
  bool TryParse(std::string_view text, float& out) const;
  // Strict read: throws NumberParseError naming the text when it is not a number.
  float ParseStrict(std::string_view text) const;
  // Why a text does not read as a number: nothing in it but white space, not a number in
  // this locale, or a number beyond the 32-bit range; None when it reads.
  enum class ReadProblem { None, Empty, NotANumber, TooLarge };
  ReadProblem WhyUnreadable(std::string_view text) const;
  // The ICU name of the locale in use, e.g. "de_AT", or "en" after falling back.
  const std::string& LocaleTag() const;

 private:
  struct State;
  std::shared_ptr<const State> state_;
};

// Typed text in every supported locale: reading never crashes, and what it accepts is a
// finite 32-bit number whose display reads back in the same locale.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/numbers/locale_numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<LocaleNumbers> locales = {
      LocaleNumbers("en"), LocaleNumbers("el"), LocaleNumbers("de"), LocaleNumbers("fr"),
      LocaleNumbers("es"), LocaleNumbers("it"), LocaleNumbers("pt")};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const LocaleNumbers& numbers : locales) {
    float value = 0;
    if (numbers.TryParse(text, value)) {
      if (!std::isfinite(value)) {
        std::abort();
      }
      float again = 0;
      if (!numbers.TryParse(numbers.Format(value), again)) {
        std::abort();
      }
    } else if (value != 0) {
      std::abort();
    }
  }
  return 0;
}

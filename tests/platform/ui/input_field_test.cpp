#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a user types is cut to the field's limit, never inside a character; what the app sets
// itself (a restored line, say) is kept whole.
TEST(InputFieldTest, TypedTextStopsAtTheLimitOnACharacterBoundary) {
  constexpr std::size_t kLimit = InputField::kMaxTypedBytes;
  const std::string a(kLimit - 1, 'a');
  const struct {
    const char* what;
    std::string typed;
    std::string kept;
  } cases[] = {
      {"a short text", "150", "150"},
      {"exactly the limit", std::string(kLimit, 'x'), std::string(kLimit, 'x')},
      {"a long text", std::string(32000, 'A'), std::string(kLimit, 'A')},
      {"a two-byte letter across the limit", a + "\xCE\xB5", a},
      {"a two-byte letter ending on the limit", a.substr(1) + "\xCE\xB5" + "z",
       a.substr(1) + "\xCE\xB5"},
      {"a four-byte sign across the limit", a.substr(2) + "\xF0\x9F\x8D\x97", a.substr(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputField field;
    field.SetTypedText(c.typed);
    EXPECT_EQ(field.Text(), c.kept);
  }
  InputField restored;
  restored.SetText(std::string(32000, 'A'));
  EXPECT_EQ(restored.Text().size(), 32000u);
}

}  // namespace

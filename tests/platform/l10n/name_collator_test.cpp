#include "platform/l10n/name_collator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Sorted(const std::string& language, std::vector<std::string> names) {
  NameCollator collator(language);
  std::sort(names.begin(), names.end(), [&collator](const std::string& a, const std::string& b) {
    return collator.Less(a, b);
  });
  return names;
}

TEST(NameCollatorTest, SortsNamesAsTheLanguageDoes) {
  struct Case {
    const char* language;
    std::vector<std::string> names;
    std::vector<std::string> sorted;
  };
  const Case cases[] = {
      // Case and accents weigh after the letters, unlike byte order.
      {"en", {"bass", "Cod", "Ch\xC3\xA8vre", "Brie"}, {"bass", "Brie", "Ch\xC3\xA8vre", "Cod"}},
      // German sorts umlauts with their base letter.
      {"de",
       {"Birnen", "\xC3\x84pfel", "Zucchini", "Aprikosen"},
       {"\xC3\x84pfel", "Aprikosen", "Birnen", "Zucchini"}},
      // Greek by its own alphabet, accents aside: alpha, beta, omega.
      {"el",
       {"\xCE\xA9\xCE\xBC\xCF\x8C",
        "\xCE\x92\xCE\xB5\xCF\x81\xCE\xAF\xCE\xBA\xCE\xBF\xCE\xBA\xCE\xB1",
        "\xCE\x86\xCE\xB3\xCF\x81\xCE\xB9\xCE\xBF"},
       {"\xCE\x86\xCE\xB3\xCF\x81\xCE\xB9\xCE\xBF",
        "\xCE\x92\xCE\xB5\xCF\x81\xCE\xAF\xCE\xBA\xCE\xBF\xCE\xBA\xCE\xB1",
        "\xCE\xA9\xCE\xBC\xCF\x8C"}},
      // Spanish: "ñ" is a letter of its own after "n".
      {"es",
       {"\xC3\xB1"
        "ame",
        "nuez", "oca"},
       {"nuez",
        "\xC3\xB1"
        "ame",
        "oca"}},
      // An unknown language sorts as the root does.
      {"xx", {"b", "A", "a"}, {"a", "A", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(Sorted(c.language, c.names), c.sorted);
  }
}

TEST(NameCollatorTest, EqualNamesAreNotLess) {
  NameCollator collator("de");
  EXPECT_FALSE(collator.Less("Kiwi", "Kiwi"));
  EXPECT_TRUE(collator.Less("", "Kiwi"));
}

}  // namespace

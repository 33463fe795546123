#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character is half the pixel size wide; lines are the size plus 4 apart. Counts the
// characters it was asked to measure; like a font, it finds what fits in one pass.
class FixedMetrics : public TextMetrics {
 public:
  // Steps over whole UTF-8 characters and returns the bytes that fit, so a cut never lands inside
  // one. At size 20 and width 50, "AAAAAAA" gives 5: the sixth character would reach 60.
  std::size_t FittingBytes(std::string_view text, int pixelSize, int width) override {
    std::size_t bytes = 0;
    int drawn = 0;
    while (bytes < text.size()) {
      std::size_t next = bytes + 1;
      // Bytes of the form 10xxxxxx continue a character, so "\xC3\xA4" advances by two bytes but
      // is drawn and counted once.
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
        ++next;
      }
      // Counted before the width check, so the character that does not fit is part of the cost
      // too.
      ++measured;
      if (drawn + pixelSize / 2 > width) {
        break;
      }
      drawn += pixelSize / 2;
      bytes = next;
    }
    return bytes;
  }
  int Width(std::string_view text, int pixelSize) override {
    int characters = 0;
    for (char c : text) {
      characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    measured += characters;
    return characters * pixelSize / 2;
  }
  int LineHeight(int pixelSize) override { return pixelSize + 4; }

  // Adds up over both measuring methods and is never reset, so a count for one layout needs its
  // own instance.
  long measured = 0;
};

// A box `characters` wide at size 20 (10 pixels a character), `lines` lines high.
TextBox Box(int characters, int lines, int minPixelSize = 0, bool wrap = true) {
  TextBox box;
  box.width = characters * 10;
  // 24 is LineHeight(20). At a smaller size the lines are closer together, so the same box may
  // hold more of them.
  box.height = lines * 24;
  box.pixelSize = 20;
  box.minPixelSize = minPixelSize;
  box.wrap = wrap;
  return box;
}

// Three bytes but one character, so it takes 10 pixels at size 20 like a letter does.
const std::string kEllipsis = "\xE2\x80\xA6";

TEST(TextLayoutTest, BreaksAtSpacesAndHyphensShrinksBeforeBreakingAWordAndEndsInAnEllipsis) {
  struct Case {
    const char* what;
    std::string text;
    TextBox box;
    std::vector<std::string> lines;
    int pixelSize;
    bool shortened;
  };
  // At size 20 "Clear the day" needs 130 pixels of the 120 in its box; at 18 it needs 13 * 18 / 2
  // = 117 and stays on one line. "DAILY PROTEINS:40.5" has 19 characters: at 14 they need 133 of
  // 120 pixels, so 16 of them and the ellipsis are kept, 119 wide, while a minimum of 12 lets all
  // of them fit in 114.
  const Case cases[] = {
      {"a text that fits stays whole", "Clear the day", Box(20, 2), {"Clear the day"}, 20, false},
      {"lines break at spaces",
       "Back to the categories",
       Box(12, 2),
       {"Back to the", "categories"},
       20,
       false},
      {"and after hyphens, keeping the hyphen",
       "Monterey-Jack-K\xC3\xA4se",
       Box(14, 2),
       {"Monterey-Jack-", "K\xC3\xA4se"},
       20,
       false},
      {"a run of spaces is not carried to the next line",
       "Red   and yellow",
       Box(9, 2),
       {"Red   and", "yellow"},
       20,
       false},
      {"a caption that may shrink keeps one line when an eighth smaller fits",
       "Clear the day",
       Box(12, 2, 14),
       {"Clear the day"},
       18,
       false},
      {"beyond that it breaks into lines at full size",
       "Clear the whole day",
       Box(12, 2, 14),
       {"Clear the", "whole day"},
       20,
       false},
      {"a word too long is drawn smaller rather than broken",
       "Wholewheat",
       Box(8, 1, 12),
       {"Wholewheat"},
       16,
       false},
      {"a text needing more lines than fit is drawn smaller first",
       "one two three",
       Box(8, 2, 14),
       {"one two", "three"},
       20,
       false},
      {"at the smallest size a word too long is broken",
       "AAAAAAAAAAAAAAAAAAAA",
       Box(5, 2),
       {"AAAAA", "AAAA" + kEllipsis},
       20,
       true},
      {"a text longer than its lines ends in an ellipsis",
       "one two three four five six",
       Box(9, 2),
       {"one two", "three fo" + kEllipsis},
       20,
       true},
      {"one line: drawn smaller, then cut",
       "DAILY PROTEINS:40.5",
       Box(12, 1, 14, false),
       {"DAILY PROTEINS:4" + kEllipsis},
       14,
       true},
      {"one line that fits smaller",
       "DAILY PROTEINS:40.5",
       Box(12, 1, 12, false),
       {"DAILY PROTEINS:40.5"},
       12,
       false},
      {"a hyphen after a space is no break",
       "e.g. -150 or -200",
       Box(9, 2),
       {"e.g. -150", "or -200"},
       20,
       false},
      {"line breaks in the text are kept",
       "first\nsecond",
       Box(20, 3),
       {"first", "second"},
       20,
       false},
      {"a line break past the last line is an ellipsis",
       "first\nsecond",
       Box(20, 1),
       {"first" + kEllipsis},
       20,
       true},
      {"Greek breaks at its spaces",
       "\xCE\x94\xCE\xB9\xCE\xB1\xCE\xB3\xCF\x81\xCE\xB1\xCF\x86\xCE\xAE "
       "\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1\xCF\x82",
       Box(10, 2),
       {"\xCE\x94\xCE\xB9\xCE\xB1\xCE\xB3\xCF\x81\xCE\xB1\xCF\x86\xCE\xAE",
        "\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1\xCF\x82"},
       20,
       false},
      {"a broken Greek word is cut between characters",
       "\xCE\x94\xCE\xB9\xCE\xB1\xCE\xB3\xCF\x81\xCE\xB1\xCF\x86\xCE\xAE",
       Box(3, 1),
       {"\xCE\x94\xCE\xB9" + kEllipsis},
       20,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixedMetrics metrics;
    const TextLines laid = TextLayout::LayOut(c.text, c.box, metrics);
    EXPECT_EQ(laid.lines, c.lines);
    EXPECT_EQ(laid.pixelSize, c.pixelSize);
    EXPECT_EQ(laid.shortened, c.shortened);
    for (const std::string& line : laid.lines) {
      // The ellipsis must fit as well. A line may fill the box exactly, as "Monterey-Jack-" does
      // with 140 of 140 pixels.
      EXPECT_LE(metrics.Width(line, laid.pixelSize), c.box.width) << line;
    }
  }
}

TEST(TextLayoutTest, AnEmptyTextHasNoLines) {
  FixedMetrics metrics;
  EXPECT_TRUE(TextLayout::LayOut("", Box(10, 2), metrics).lines.empty());
}

// The cost of a layout depends on the box, never on the text's length: a megabyte line of
// one word or of many words measures what its first kilobyte does.
TEST(TextLayoutTest, WorkIsBoundedByTheBoxNotByTheText) {
  // "A" gives a text without a single place to break, "word " one with a break every five
  // characters.
  for (const std::string unit : {"A", "word "}) {
    SCOPED_TRACE(unit);
    auto measure = [&unit](std::size_t length) {
      std::string text;
      while (text.size() < length) {
        text += unit;
      }
      FixedMetrics metrics;
      // Even at the minimum size of 14 a line holds only 42 characters, so both lengths overflow
      // the two lines and must be cut.
      const TextLines laid = TextLayout::LayOut(text, Box(30, 2, 14), metrics);
      EXPECT_EQ(laid.lines.size(), 2u);
      EXPECT_TRUE(laid.shortened);
      EXPECT_EQ(laid.lines.back().substr(laid.lines.back().size() - kEllipsis.size()), kEllipsis);
      return metrics.measured;
    };
    const long small = measure(4'000);
    // Equality is exact: the shorter text already overflows the box, so the extra length may not
    // cost one more measured character.
    EXPECT_EQ(measure(1'000'000), small);
  }
  const std::string megabyte(1'000'000, 'A');
  const TextLayout::Reach reach = TextLayout::StartWithin(megabyte, 300);
  EXPECT_TRUE(reach.goesOn);
  EXPECT_LT(reach.shown.size(), 10'000u);
  EXPECT_EQ(TextLayout::StartWithin("short", 300).goesOn, false);
  EXPECT_LT(TextLayout::EndWithin(megabyte, 300).size(), 1'000u);
  EXPECT_EQ(TextLayout::EndWithin("1234", 300), "1234");
}

TEST(TextLayoutTest, TheEndOfATextIsCutBetweenCharacters) {
  std::string greek;
  for (int i = 0; i < 2'000; ++i) {
    greek += "\xCE\xB1";  // alpha, two bytes
  }
  const std::string_view end = TextLayout::EndWithin(greek, 100);
  // An empty result would pass the even-size check below without showing anything.
  ASSERT_FALSE(end.empty());
  // The text holds only two-byte letters, so an odd size would mean that the cut fell inside one.
  EXPECT_EQ(end.size() % 2, 0u);
  EXPECT_EQ(end.substr(0, 2), "\xCE\xB1");
}

}  // namespace

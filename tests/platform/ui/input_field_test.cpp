/*
 * Drives InputField through its editing calls and compares the text, caret and selection they
 * leave. Typed text is held to kMaxTypedBytes, while SetText stores its text whole, and the tests
 * cover both ways in as well as their meeting, when a user types into a text already over the
 * limit. Limits and caret positions count bytes, yet edits and moves go by whole UTF-8 characters.
 */
#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// What a user types is cut to the field's limit, never inside a character; what the app sets
// itself (a restored line, say) is kept whole.
TEST(InputFieldTest, TypedTextStopsAtTheLimitOnACharacterBoundary) {
  constexpr std::size_t kLimit = InputField::kMaxTypedBytes;
  // One byte short of the limit, so a two-byte letter after it would end one byte beyond and is
  // dropped whole. With one 'a' fewer the letter ends exactly on the limit and stays, and the "z"
  // goes. With two fewer, a four-byte sign again ends one byte beyond.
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
  // SetText is the app's way in and does not cut, unlike SetTypedText above.
  restored.SetText(std::string(32000, 'A'));
  EXPECT_EQ(restored.Text().size(), 32000u);
}

// The caret and the selection: typing takes the selection's place, Backspace and Delete take
// it (or one whole character), the caret keys move over whole characters and extend with
// Shift. "|" marks the caret and "[...]" the selection in the expected texts.
std::string Shown(const InputField& field) {
  std::string text = field.Text();
  // The caret is shown only when nothing is selected, so an expected text with brackets does not
  // tell at which end of the selection the caret stands.
  if (!field.HasSelection()) {
    return text.insert(field.Caret(), "|");
  }
  // The closing bracket goes in first: inserting the opening one would move the end along by a
  // byte.
  text.insert(field.SelectionEnd(), "]");
  return text.insert(field.SelectionStart(), "[");
}

TEST(InputFieldTest, TypingBackspaceDeleteAndTheCaretKeysWorkOnTheSelection) {
  enum Do {
    Type,
    Back,
    Del,
    Left,
    Right,
    Home,
    End,
    ShiftLeft,
    ShiftRight,
    ShiftHome,
    ShiftEnd,
    All
  };
  struct Step {
    Do what;
    // The state expected right after this step; the steps of a case run on one field and build on
    // each other.
    std::string after;
    std::string typed = "";
  };
  // In the Shift case the selection starts from the end of "Feta 400", and that end stays fixed:
  // ShiftHome selects all eight characters, and ShiftEnd brings the caret back to the fixed end,
  // which leaves nothing selected. After a bare Home the fixed end is the start, so ShiftRight
  // selects "F".
  const struct {
    const char* what;
    std::string start;
    std::vector<Step> steps;
  } cases[] = {
      {"typing replaces what focus selected",
       "400",
       {{All, "[400]"}, {Type, "40|", "40"}, {Type, "4040|", "40"}}},
      {"Backspace and Delete take the selection",
       "400",
       {{All, "[400]"}, {Back, "|"}, {Type, "12|", "12"}, {All, "[12]"}, {Del, "|"}}},
      {"Backspace and Delete take whole characters",
       "a\xCE\xB5\xE2\x82\xAC",
       {{Left, "a\xCE\xB5|\xE2\x82\xAC"},
        {Back, "a|\xE2\x82\xAC"},
        {Del, "a|"},
        {Back, "|"},
        {Back, "|"},
        {Del, "|"}}},
      {"the caret keys stop at the ends",
       "ab",
       {{Right, "ab|"}, {Home, "|ab"}, {Left, "|ab"}, {Right, "a|b"}, {End, "ab|"}}},
      {"typing goes in at the caret",
       "Shake",
       {{Home, "|Shake"}, {Type, "12|Shake", "12"}, {Right, "12S|hake"}, {Del, "12S|ake"}}},
      {"Shift extends and shrinks the selection",
       "Feta 400",
       {{ShiftLeft, "Feta 40[0]"},
        {ShiftLeft, "Feta 4[00]"},
        {ShiftRight, "Feta 40[0]"},
        {ShiftHome, "[Feta 400]"},
        {ShiftEnd, "Feta 400|"},
        {Home, "|Feta 400"},
        {ShiftRight, "[F]eta 400"},
        {ShiftEnd, "[Feta 400]"},
        {Type, "12|", "12"}}},
      {"a bare arrow ends the selection at its side",
       "abc",
       {{All, "[abc]"}, {Left, "|abc"}, {All, "[abc]"}, {Right, "abc|"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputField field;
    // Leaves the caret at the end of the text, where the first steps of several cases expect it.
    field.SetText(c.start);
    for (const Step& step : c.steps) {
      const bool shift = step.what == ShiftLeft || step.what == ShiftRight ||
                         step.what == ShiftHome || step.what == ShiftEnd;
      switch (step.what) {
        case Type:
          field.TypeOver(step.typed);
          break;
        case Back:
          // With a selection this removes just the selection; without one, the character before
          // the caret, or nothing at the start of the text.
          field.EraseBack();
          break;
        case Del:
          field.EraseOn();
          break;
        case Left:
        case ShiftLeft:
          // With a selection and no Shift the caret goes to the selection's start instead of one
          // character back: "[abc]" becomes "|abc".
          field.MoveCaret(CaretMove::Back, shift);
          break;
        case Right:
        case ShiftRight:
          field.MoveCaret(CaretMove::On, shift);
          break;
        case Home:
        case ShiftHome:
          field.MoveCaret(CaretMove::Start, shift);
          break;
        case End:
        case ShiftEnd:
          field.MoveCaret(CaretMove::End, shift);
          break;
        case All:
          field.SelectAll();
          break;
      }
      EXPECT_EQ(Shown(field), step.after);
    }
  }
}

TEST(InputFieldTest, TypingOverASelectionKeepsTheWholeTextWithinTheLimit) {
  constexpr std::size_t kLimit = InputField::kMaxTypedBytes;
  InputField field;
  // Exactly at the limit, so typing has only the room that the selection gives up.
  field.SetText(std::string(kLimit - 2, 'a') + "bc");
  field.MoveCaret(CaretMove::Back, true);
  field.MoveCaret(CaretMove::Back, true);  // "bc" selected
  // Removing "bc" leaves two bytes free for four typed ones; the first letter fills them and the
  // second is dropped whole.
  field.TypeOver("\xCE\xB5\xCE\xB5");      // two two-byte letters: one fits
  EXPECT_EQ(field.Text(), std::string(kLimit - 2, 'a') + "\xCE\xB5");
  EXPECT_EQ(field.Caret(), kLimit);
  // A text the app set beyond the limit takes no more typing, but a selection still goes.
  field.SetText(std::string(kLimit + 10, 'a'));
  // Nothing is inserted, and the text already there is not cut back to the limit either.
  field.TypeOver("b");
  EXPECT_EQ(field.Text().size(), kLimit + 10);
  field.MoveCaret(CaretMove::Back, true);
  // The selected 'a' is removed, but the remaining kLimit + 9 bytes are still over the limit, so
  // the "b" finds no room.
  field.TypeOver("b");
  EXPECT_EQ(field.Text(), std::string(kLimit + 9, 'a'));
}

}  // namespace

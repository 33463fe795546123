/*
 * Checks that copies of DiaryLines are independent and that restoring one resets the record of
 * what is saved. That record, read through FirstUnsaved, tells a save where to start writing.
 */
#include "diary/diary_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(DiaryLinesTest, ACopyKeepsItsLinesWhateverTheOtherDoes) {
  // Each change on the original, and on the copy, leaves the other as it was.
  using Change = void (*)(DiaryLines&);
  const std::vector<std::pair<const char*, Change>> changes = {
      {"append", [](DiaryLines& l) { l.push_back("c"); }},
      {"erase", [](DiaryLines& l) { l.erase(l.begin()); }},
      {"insert", [](DiaryLines& l) { l.insert(l.begin() + 1, "x"); }},
      {"replace", [](DiaryLines& l) { l.Replace(1, "y"); }},
      {"clear", [](DiaryLines& l) { l.clear(); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    DiaryLines original;
    original = Lines{"a", "b"};
    DiaryLines copy = original;
    change(original);
    EXPECT_TRUE(copy == (Lines{"a", "b"}));
    // Taken before the copy changes, so independence is checked in both directions.
    DiaryLines other = copy;
    change(copy);
    EXPECT_TRUE(other == (Lines{"a", "b"}));
    EXPECT_TRUE(copy == Lines(original.begin(), original.end()));
  }
}

TEST(DiaryLinesTest, RestoringKeptLinesMarksEveryOneUnsaved) {
  DiaryLines lines;
  lines = Lines{"a", "b"};
  lines.MarkSaved();
  const DiaryLines kept = lines;
  lines.clear();
  lines.push_back("c");
  lines.MarkSaved();
  // The restored lines equal those of the first save, but "c" has been marked saved since.
  // Trusting the older mark would leave "c" stored under the first key, so FirstUnsaved must be 0.
  lines.Restore(kept);
  EXPECT_TRUE(lines == (Lines{"a", "b"}));
  EXPECT_EQ(lines.FirstUnsaved(), 0u);
  lines.push_back("d");
  EXPECT_TRUE(kept == (Lines{"a", "b"}));
}

}  // namespace

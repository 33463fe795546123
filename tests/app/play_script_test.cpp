/*
 * Checks how one line of a play script is split into a command name, its words and the rest of the
 * line as written. Blank lines and lines that begin with # give no command.
 */
#include "app/play_script.h"

#include <gtest/gtest.h>

TEST(PlayScriptTest, LinesBecomeCommandsWithWordsAndTheRestAsWritten) {
  struct Case {
    const char* line;
    bool command;
    const char* name;
    std::vector<std::string> args;
    const char* rest;
  };
  // The words drop repeated spaces while the rest keeps them, even a trailing one, but a carriage
  // return at the end is removed from both.
  const Case cases[] = {
      {"", false, "", {}, ""},
      {"   \t ", false, "", {}, ""},
      {"# a comment", false, "", {}, ""},
      {"   # indented comment", false, "", {}, ""},
      {"step", true, "step", {}, ""},
      {"step 3 0.5", true, "step", {"3", "0.5"}, "3 0.5"},
      {"type porkinputField 150", true, "type", {"porkinputField", "150"}, "porkinputField 150"},
      {"type f  two  spaces # kept",
       true,
       "type",
       {"f", "two", "spaces", "#", "kept"},
       "f  two  spaces # kept"},
      {"type f ", true, "type", {"f"}, "f "},
      {"press Back\r", true, "press", {"Back"}, "Back"},
      {"  quit", true, "quit", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto parsed = PlayScript::ParseLine(c.line, 7);
    ASSERT_EQ(parsed.has_value(), c.command);
    if (parsed) {
      EXPECT_EQ(parsed->line, 7);
      EXPECT_EQ(parsed->name, c.name);
      EXPECT_EQ(parsed->args, c.args);
      EXPECT_EQ(parsed->rest, c.rest);
    }
  }
}

#include "app/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLineTest, ModesOptionsAndErrors) {
  std::string error;
  auto window = CommandLine::Parse({"--data-dir", "/tmp/d", "--locale", "el"}, &error);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->mode, CommandLine::Mode::Window);
  EXPECT_EQ(window->options.dataDirectory, "/tmp/d");
  EXPECT_EQ(window->options.locale, "el");
  EXPECT_FALSE(window->options.headless);

  auto play = CommandLine::Parse({"play", "--locale", "de_AT", "-"}, &error);
  ASSERT_TRUE(play);
  EXPECT_EQ(play->mode, CommandLine::Mode::Play);
  EXPECT_EQ(play->script, "-");
  EXPECT_TRUE(play->options.headless);

  EXPECT_EQ(CommandLine::Parse({"--version"}, &error)->mode, CommandLine::Mode::Version);
  EXPECT_EQ(CommandLine::Parse({"play", "--help"}, &error)->mode, CommandLine::Mode::Help);

  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"play"}, "play needs a script file, or - for standard input"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--locale", ""}, "--locale needs a value"},
      {{"script.play"}, "unexpected argument 'script.play'"},
      {{"play", "a.play", "b.play"}, "unexpected argument 'b.play'"},
      {{"--frobnicate"}, "unexpected argument '--frobnicate'"},
  };
  for (const auto& [args, message] : bad) {
    error.clear();
    EXPECT_FALSE(CommandLine::Parse(args, &error));
    EXPECT_EQ(error, message);
  }
}

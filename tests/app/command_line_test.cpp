/*
 * Gives argument lists, without the program's name, to the parser and checks both outcomes: a
 * result holding the mode, options and file names, or no result and an exact message in the
 * caller's string. Each test covers a group of modes, first with lists that parse, then with a
 * table of refused lists run through one loop. The tables fix the wording of the messages as well
 * as the refusal.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLineTest, ModesOptionsAndErrors) {
  std::string error;
  // With no mode word the arguments mean the window, and both options are taken in this one pass.
  auto window = CommandLine::Parse({"--data-dir", "/tmp/d", "--locale", "el"}, &error);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->mode, CommandLine::Mode::Window);
  EXPECT_EQ(window->options.dataDirectory, "/tmp/d");
  EXPECT_EQ(window->options.locale, "el");
  EXPECT_FALSE(window->options.headless);

  // An option may stand between the mode and its script. A lone "-" counts as the script, not as
  // an unknown option, and the play mode turns headless on without being asked.
  auto play = CommandLine::Parse({"play", "--locale", "de_AT", "-"}, &error);
  ASSERT_TRUE(play);
  EXPECT_EQ(play->mode, CommandLine::Mode::Play);
  EXPECT_EQ(play->script, "-");
  EXPECT_TRUE(play->options.headless);

  EXPECT_EQ(CommandLine::Parse({"--version"}, &error)->mode, CommandLine::Mode::Version);
  // Help wins over the missing script: "play" alone is an error, as the first row below shows.
  EXPECT_EQ(CommandLine::Parse({"play", "--help"}, &error)->mode, CommandLine::Mode::Help);

  // An empty value is refused like a missing one. With two scripts the first is taken and the
  // second is the one reported.
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"play"}, "play needs a script file, or - for standard input"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--locale", ""}, "--locale needs a value"},
      {{"script.play"}, "unexpected argument 'script.play'"},
      {{"play", "a.play", "b.play"}, "unexpected argument 'b.play'"},
      {{"--frobnicate"}, "unexpected argument '--frobnicate'"},
  };
  for (const auto& [args, message] : bad) {
    // Clearing the text keeps a message from the row before from passing for this row's.
    error.clear();
    EXPECT_FALSE(CommandLine::Parse(args, &error));
    EXPECT_EQ(error, message);
  }
}

TEST(CommandLineTest, ExportAndBackup) {
  std::string error;
  // Both the format and the file may be left out: the export is then CSV and the output is "-".
  auto csv = CommandLine::Parse({"export"}, &error);
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->mode, CommandLine::Mode::Export);
  EXPECT_EQ(csv->format, CommandLine::Format::Csv);
  EXPECT_EQ(csv->output, "-");

  auto json = CommandLine::Parse({"export", "--format", "json", "--data-dir", "/tmp/d", "out.json"},
                                 &error);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->format, CommandLine::Format::Json);
  EXPECT_EQ(json->options.dataDirectory, "/tmp/d");
  EXPECT_EQ(json->output, "out.json");

  // Here the file comes before the option, above it came after; both orders have to parse.
  auto backup = CommandLine::Parse({"backup", "copy.sqlite3", "--data-dir", "/tmp/d"}, &error);
  ASSERT_TRUE(backup);
  EXPECT_EQ(backup->mode, CommandLine::Mode::Backup);
  EXPECT_EQ(backup->output, "copy.sqlite3");
  EXPECT_EQ(CommandLine::Parse({"backup", "--help"}, &error)->mode, CommandLine::Mode::Help);

  // "-" is fine for an export but not for a backup, which needs a named file. An option that
  // another mode knows, such as --locale, is refused here with the mode's name in the message.
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"backup"}, "backup needs the file to write the copy to"},
      {{"backup", "-"}, "unexpected argument '-' for backup"},
      {{"export", "--format", "xml"}, "--format takes csv or json, not 'xml'"},
      {{"export", "--format"}, "--format needs a value"},
      {{"export", "a.csv", "b.csv"}, "unexpected argument 'b.csv' for export"},
      {{"export", "--locale", "el"}, "unexpected argument '--locale' for export"},
      {{"backup", "--format", "csv", "x"}, "unexpected argument '--format' for backup"},
  };
  for (const auto& [args, message] : bad) {
    error.clear();
    EXPECT_FALSE(CommandLine::Parse(args, &error));
    EXPECT_EQ(error, message);
  }
}

TEST(CommandLineTest, Restore) {
  std::string error;
  auto restore = CommandLine::Parse({"restore", "--data-dir", "/tmp/d", "copy.sqlite3"}, &error);
  ASSERT_TRUE(restore);
  EXPECT_EQ(restore->mode, CommandLine::Mode::Restore);
  EXPECT_EQ(restore->input, "copy.sqlite3");
  EXPECT_EQ(restore->options.dataDirectory, "/tmp/d");
  EXPECT_EQ(CommandLine::Parse({"restore", "--help"}, &error)->mode, CommandLine::Mode::Help);

  // Restore follows backup: exactly one named file, no "-" and no format. In the last row the
  // missing option value is reported, not the missing file.
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"restore"}, "restore needs the backup file to put back"},
      {{"restore", "-"}, "unexpected argument '-' for restore"},
      {{"restore", "a", "b"}, "unexpected argument 'b' for restore"},
      {{"restore", "--format", "csv", "a"}, "unexpected argument '--format' for restore"},
      {{"restore", "--data-dir"}, "--data-dir needs a value"},
  };
  for (const auto& [args, message] : bad) {
    error.clear();
    EXPECT_FALSE(CommandLine::Parse(args, &error));
    EXPECT_EQ(error, message);
  }
}

TEST(CommandLineTest, Import) {
  std::string error;
  auto csv = CommandLine::Parse({"import", "days.csv"}, &error);
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->mode, CommandLine::Mode::Import);
  EXPECT_EQ(csv->format, CommandLine::Format::Csv);
  EXPECT_EQ(csv->input, "days.csv");
  // The lone "-" between two options is still read as the input, so --format takes only the one
  // word after it.
  auto json = CommandLine::Parse({"import", "--format", "json", "-", "--data-dir", "/d"}, &error);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->format, CommandLine::Format::Json);
  EXPECT_EQ(json->input, "-");
  EXPECT_EQ(json->options.dataDirectory, "/d");

  // Unlike export, import has no default file, so leaving it out is an error; unlike restore, it
  // accepts "-" when that is given.
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"import"}, "import needs the exported file, or - for standard input"},
      {{"import", "a", "b"}, "unexpected argument 'b' for import"},
      {{"import", "--format", "tsv", "a"}, "--format takes csv or json, not 'tsv'"},
      {{"import", "--locale", "el", "a"}, "unexpected argument '--locale' for import"},
  };
  for (const auto& [args, message] : bad) {
    error.clear();
    EXPECT_FALSE(CommandLine::Parse(args, &error));
    EXPECT_EQ(error, message);
  }
}

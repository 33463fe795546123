// `export` and `backup` on the real program: awkward names and the lines' details come back
// exactly through a real CSV parser (Python's csv module) and JSON parsers, both commands work
// while an app holds
// the data directory, the copy opens as a store with nothing lost, and every failure is one
// error line with exit status 1 that leaves the store as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/app_store_schema.h"
#include "app/real_program.h"
#include "diary/line_protein_table.h"
#include "history/day_archive.h"
#include "platform/files/output_file.h"
#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace fs = std::filesystem;

namespace {

using real_program::Diary;
using real_program::Outcome;
using real_program::Program;
using real_program::Quote;
using real_program::Shell;

// Each entry strains the formats in its own way: quotes and commas, a bare line feed, a CRLF,
// Greek text with a decimal comma, and an empty name. The numbers add up to 36.5 (20 + 1 + 2 +
// 10.5 + 3), the total MakeStore gives the past day. Tests address the entries by index, so
// another order changes their expected rows.
const std::vector<std::string> kAwkwardLines = {
    "Shake \"big\", with, commas=20gr of proteins",
    "Two\nlines=1gr of proteins",
    "Windows\r\nend=2gr of proteins",
    "Γιαούρτι «στραγγιστό», σπιτικό=10,5gr of proteins",
    "=3gr of proteins",
};

// A data directory with one past day and today, both of the awkward lines.
void MakeStore(const fs::path& data) {
  fs::create_directories(data);
  auto store = SqlitePreferenceStore::Open(data / "prefs.sqlite3", AppStoreSchema());
  // A failed ASSERT in a helper leaves the helper alone, not the test that called it; the failure
  // is still recorded.
  ASSERT_NE(store, nullptr);
  std::string error;
  auto archive = DayArchive::Open(*store, &error);
  ASSERT_NE(archive, nullptr) << error;
  DaySummary day;
  day.started = LocalDateTime::FromIso("2026-03-01T08:30");
  day.cleared = *LocalDateTime::FromIso("2026-03-01T22:10");
  day.total = 36.5f;
  day.target = 130.5f;
  std::vector<ArchivedLine> lines;
  for (const std::string& text : kAwkwardLines) {
    // Every archived line is given 1 gram whatever its text says, so a test can tell the stored
    // protein from a number read out of the text: the first line says 20gr and must be exported as
    // 1.
    lines.push_back({text, 1.0f});
  }
  archive->Add(day, lines);
  archive->SetDayStarted(LocalDateTime::FromIso("2026-03-02T07:00"));
  archive->RememberTarget({130.5f, *LocalDateTime::FromIso("2026-03-01T09:00")});
  // Today is kept as plain keys: ListItems0 to ListItems4, with a Count of 5, one past the last
  // index.
  for (std::size_t i = 0; i < kAwkwardLines.size(); ++i) {
    store->SetString("ListItems" + std::to_string(i), kAwkwardLines[i]);
  }
  store->SetInt("Count", static_cast<int>(kAwkwardLines.size()));
  // Differs from the 36.5 the lines add up to, so the export has to take the stored total. It also
  // needs all its seven digits to read back as the same float.
  store->SetFloat("NumberOfProteins", 78.36001f);
  // Today's proteins as the diary keeps them: the first line's known, the second's row left by
  // another line at its place, which says nothing.
  LineProteinTable proteins(*store);
  proteins.Put(0, kAwkwardLines[0], 20.0f);
  proteins.Put(1, "an earlier line=7gr of proteins", 7.0f);
  ASSERT_TRUE(store->Commit());
}

class StoreCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink is set by a static call and so outlasts the test object, which is why TearDown
    // takes it off again. It quiets what this process logs while it prepares stores.
    Log::SetSink([](LogLevel, std::string_view) {});
  }
  void TearDown() override { Log::SetSink(nullptr); }
  // A data directory whose store holds these keys alone.
  void StoreKeys(const std::vector<std::pair<std::string, PrefValue>>& keys) {
    // Writes the keys as given, with no check that they agree, so a test can build gaps between
    // lines or a Count that does not match them.
    fs::create_directories(data_);
    auto store = SqlitePreferenceStore::Open(data_ / "prefs.sqlite3", AppStoreSchema());
    for (const auto& [key, value] : keys) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
              store->SetInt(key, v);
            } else if constexpr (std::is_same_v<T, float>) {
              store->SetFloat(key, v);
            } else {
              store->SetString(key, v);
            }
          },
          value);
    }
    ASSERT_TRUE(store->Commit());
  }
  ScratchDirectory scratch_;
  fs::path data_ = scratch_.Path() / "data";
};

TEST_F(StoreCommandsTest, CsvOfAwkwardNamesReadsBackExactlyThroughACsvParser) {
  MakeStore(data_);
  const fs::path file = scratch_.Path() / "diary.csv";
  Outcome exported =
      Diary("export --data-dir " + Quote(data_) + " " + Quote(file), scratch_.Path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "");
  EXPECT_EQ(exported.err, "");

  const char* python = std::getenv("PD_PYTHON");
  ASSERT_NE(python, nullptr) << "the test needs Python 3 for its csv module";
  const fs::path reader = scratch_.Path() / "read.py";
  // newline='' leaves the line breaks inside quoted fields to the csv module; without it Python
  // would turn \r\n into \n. strict=True raises an error on bad quoting, so the script ends with a
  // non-zero status. The rows come back as JSON, where an embedded break is escaped and survives
  // the trip through standard output.
  std::ofstream(reader) << "import csv, json, sys\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                           "    print(json.dumps(list(csv.reader(f, strict=True))))\n";
  Outcome parsed = Shell(Quote(python) + " " + Quote(reader) + " " + Quote(file), scratch_.Path());
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  const auto rows = nlohmann::json::parse(parsed.out).get<std::vector<std::vector<std::string>>>();

  // The six columns first and in their order, as an old reader takes them; lines made
  // without details have the later ones empty but their protein.
  std::vector<std::vector<std::string>> firstSix;
  for (const std::vector<std::string>& row : rows) {
    ASSERT_EQ(row.size(), 11u);
    firstSix.emplace_back(row.begin(), row.begin() + 6);
    // The loop variable is a reference, so comparing addresses picks out the header. In the other
    // rows, food, amount, unit and added joined together are empty only if all four are; column 9,
    // the protein, is checked below.
    if (&row != &rows.front()) {
      EXPECT_EQ(row[6] + row[7] + row[8] + row[10], "");
    }
  }
  EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 6, rows[0].end()),
            (std::vector<std::string>{"food", "amount", "unit", "protein", "added"}));
  // Rows 1 to 5 are the past day and 6 to 10 today. Row 1 has the archived 1 gram, row 6 the 20
  // recorded for today's first line, and row 7 is empty because the protein recorded at its place
  // belongs to another line's text.
  EXPECT_EQ(rows[1][9], "1");
  EXPECT_EQ(rows[6][9], "20");
  EXPECT_EQ(rows[7][9], "");
  std::vector<std::vector<std::string>> expected = {
      {"day_started", "day_cleared", "line", "text", "day_total", "target"}};
  for (std::size_t i = 0; i < kAwkwardLines.size(); ++i) {
    expected.push_back({"2026-03-01T08:30:00", "2026-03-01T22:10:00", std::to_string(i + 1),
                        kAwkwardLines[i], "36.5", "130.5"});
  }
  for (std::size_t i = 0; i < kAwkwardLines.size(); ++i) {
    expected.push_back(
        {"2026-03-02T07:00:00", "", std::to_string(i + 1), kAwkwardLines[i], "78.36001", "130.5"});
  }
  EXPECT_EQ(firstSix, expected);
  // RFC 4180 ends every record with CRLF.
  const std::string bytes = ScratchDirectory::ReadFile(file);
  // The search runs from the end, so the CRLF inside the third awkward line does not count: the
  // last record itself must close with one.
  EXPECT_EQ(bytes.rfind("\r\n"), bytes.size() - 2);
}

// Lines logged through the diary's own panels carry their details into the export's later
// columns and keys, which Python's csv and json modules read back: the catalogue food's
// English name (whatever the language it was logged in), its amount and unit, an own food's
// name with neither, the line's exact protein (the line itself shows it rounded to seven
// digits) and the local time it was added.
TEST_F(StoreCommandsTest, TheLinesDetailsReadBackThroughPythonsCsvAndJsonModules) {
  const fs::path script = scratch_.Path() / "log.play";
  // The script is played under a German locale, so amounts are typed with a decimal comma. Two
  // catalogue foods are logged and then cleared into a past day, while the own food stays in
  // today, so the export has to find details in both the archive and the current day.
  std::ofstream(script) << "clock 2026-03-01T08:30\n"
                           "press FoodSelection\npress CanvasMeat\npress CanvasPork\n"
                           "type porkinputField 150,5\npress CanvasPorkgr\nstep\npress back\n"
                           "clock 2026-03-01T12:15\n"
                           "press FoodSelection\npress CanvasDairy\npress CanvasMilk\n"
                           "press CanvasCowsMilk\ntype cowsmilkinputField 250\n"
                           "press CanvasCowsMilkGr\nstep\npress back\n"
                           "clock 2026-03-01T21:00\n"
                           "press DailyProteins\npress allmhden\nstep\n"
                           "clock 2026-03-02T07:45\n"
                           "press FoodSelection\npress CanvasAddYourFood\n"
                           "type YourFoodinputField Shake, \"vanilla\"\n"
                           "type YourProteinsinputField 24,25\npress CanvasAddYourFoodGr\nstep\n"
                           "quit\n";
  Outcome logged =
      Diary("play --locale de --data-dir " + Quote(data_) + " " + Quote(script), scratch_.Path());
  ASSERT_EQ(logged.status, 0) << logged.err;
  const fs::path csv = scratch_.Path() / "diary.csv";
  const fs::path json = scratch_.Path() / "diary.json";
  ASSERT_EQ(Diary("export --data-dir " + Quote(data_) + " " + Quote(csv), scratch_.Path()).status,
            0);
  ASSERT_EQ(
      Diary("export --format json --data-dir " + Quote(data_) + " " + Quote(json), scratch_.Path())
          .status,
      0);

  const char* python = std::getenv("PD_PYTHON");
  ASSERT_NE(python, nullptr) << "the test needs Python 3 for its csv and json modules";
  const fs::path reader = scratch_.Path() / "read.py";
  // Each line's details as both files give them, one list a line, as the modules read them.
  std::ofstream(reader)
      << "import csv, json, sys\n"
         "keys = ['food', 'amount', 'unit', 'protein', 'added']\n"
         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
         "    rows = [[row['text']] + [row[k] for k in keys] for row in csv.DictReader(f)]\n"
         "with open(sys.argv[2], encoding='utf-8') as f:\n"
         "    lines = [[line['text']] + [line[k] for k in keys]\n"
         "             for day in json.load(f) for line in day['lines']]\n"
         "print(json.dumps({'csv': rows, 'json': lines}))\n";
  Outcome parsed = Shell(Quote(python) + " " + Quote(reader) + " " + Quote(csv) + " " + Quote(json),
                         scratch_.Path());
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  const auto read = nlohmann::json::parse(parsed.out);
  // Pork has 0.27 g of protein a gram, so 150.5 g give 40.635, which as a float is 40.635002. The
  // line's text shows seven digits in German notation; the column has enough digits to give the
  // float back, and a decimal point. The own food has no amount or unit, so both fields are empty.
  EXPECT_EQ(read["csv"], nlohmann::json::parse(R"([
      ["150,5gr of Pork=40,635gr of proteins", "Pork", "150.5", "g", "40.635002",
       "2026-03-01T08:30:00"],
      ["250ml of Cows Milk=7,5gr of proteins", "Cow's milk", "250", "ml", "7.5",
       "2026-03-01T12:15:00"],
      ["Shake, \"vanilla\"=24,25gr of proteins", "Shake, \"vanilla\"", "", "", "24.25",
       "2026-03-02T07:45:00"]])"));
  // The same values with their types: numbers instead of strings, and null where the CSV has an
  // empty field. nlohmann compares numbers by value, so 250 and 250.0 match.
  EXPECT_EQ(read["json"], nlohmann::json::parse(R"([
      ["150,5gr of Pork=40,635gr of proteins", "Pork", 150.5, "g", 40.635002,
       "2026-03-01T08:30:00"],
      ["250ml of Cows Milk=7,5gr of proteins", "Cow's milk", 250.0, "ml", 7.5,
       "2026-03-01T12:15:00"],
      ["Shake, \"vanilla\"=24,25gr of proteins", "Shake, \"vanilla\"", null, null, 24.25,
       "2026-03-02T07:45:00"]])"));
}

TEST_F(StoreCommandsTest, JsonGivesOneObjectADayWithItsLines) {
  MakeStore(data_);
  Outcome exported =
      Diary("export --format json --data-dir " + Quote(data_) + " -", scratch_.Path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  const auto days = nlohmann::json::parse(exported.out);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0]["day_cleared"], "2026-03-01T22:10:00");
  EXPECT_EQ(days[0]["target"].get<double>(), 130.5);
  EXPECT_EQ(days[1]["day_cleared"], nullptr);
  // Read as a double, 78.36001 is not the value the float holds; narrowing it to float first makes
  // an exact comparison possible.
  EXPECT_EQ(static_cast<float>(days[1]["day_total"].get<double>()), 78.36001f);
  for (const auto& day : days) {
    ASSERT_EQ(day["lines"].size(), kAwkwardLines.size());
    for (std::size_t i = 0; i < kAwkwardLines.size(); ++i) {
      EXPECT_EQ(day["lines"][i]["text"], kAwkwardLines[i]);
    }
  }
  EXPECT_EQ(days[0]["lines"][1]["protein"].get<double>(), 1.0);
  EXPECT_EQ(days[1]["lines"][0]["protein"].get<double>(), 20.0);
  EXPECT_EQ(days[1]["lines"][1]["protein"], nullptr);
}

TEST_F(StoreCommandsTest, TodayHoldsTheLinesTheDiaryKeepsPastItsRestoreCap) {
  // A Count of 100002 covers indexes 0 to 100001. The first 100,000 are restored and index 100001
  // is stored past them, so 100,001 lines come out; index 100000 has no key and gives no line. The
  // key ending in x is not a line's, and 100005 lies past Count, so neither appears.
  StoreKeys({{"ListItems0", std::string("first=1gr of proteins")},
             {"ListItems100001", std::string("after the cap=2gr of proteins")},
             {"ListItems100002x", std::string("not a line key")},
             {"ListItems100005", std::string("past Count=3gr of proteins")},
             {"Count", 100002}});
  Outcome exported = Diary("export --format json --data-dir " + Quote(data_), scratch_.Path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  const auto days = nlohmann::json::parse(exported.out);
  ASSERT_EQ(days.size(), 1u);
  const auto& lines = days[0]["lines"];
  ASSERT_EQ(lines.size(), 100001u) << "the restored 100,000 and the one kept after them";
  EXPECT_EQ(lines[0]["text"], "first=1gr of proteins");
  // Below the cap an index without a key still counts as a line, with an empty text.
  EXPECT_EQ(lines[1]["text"], "");
  EXPECT_EQ(lines[100000]["text"], "after the cap=2gr of proteins");
}

// A day of more lines than the diary restores: its clear archives every stored line, in the
// order of their keys, with the stored total, and the export shows them all in the past day.
TEST_F(StoreCommandsTest, AClearPastTheRestoreCapArchivesEveryStoredLine) {
  // Past the cap, indexes 100000 and 100002 are stored and 100001 is not. The archive closes that
  // gap: ListItems100002 becomes the line at index 100001, and the line logged by the script
  // follows at 100002.
  StoreKeys({{"ListItems0", std::string("first=1gr of proteins")},
             {"ListItems100000", std::string("past the cap=2gr of proteins")},
             {"ListItems100002", std::string("further on=3gr of proteins")},
             {"Count", 100003},
             {"NumberOfProteins", 6.0f}});
  const fs::path script = scratch_.Path() / "clear.play";
  std::ofstream(script) << "clock 2026-03-01T21:00\npress FoodSelection\npress CanvasMeat\n"
                           "press CanvasPork\ntype porkinputField 100\npress CanvasPorkgr\nstep\n"
                           "press allmhden\nstep\nquit\n";
  Outcome cleared = Diary("play --data-dir " + Quote(data_) + " " + Quote(script), scratch_.Path());
  ASSERT_EQ(cleared.status, 0) << cleared.err;
  Outcome exported = Diary("export --format json --data-dir " + Quote(data_), scratch_.Path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  const auto days = nlohmann::json::parse(exported.out);
  ASSERT_EQ(days.size(), 1u) << "the past day alone: today is empty";
  EXPECT_EQ(days[0]["day_cleared"], "2026-03-01T21:00:00");
  // The new line's 27 grams are added to the stored 6. In float arithmetic 100 times 0.27 comes to
  // 27.000002, and the sum here is a float too, so the two can be compared exactly.
  EXPECT_EQ(static_cast<float>(days[0]["day_total"].get<double>()), 6 + 27.000002f);
  const auto& lines = days[0]["lines"];
  ASSERT_EQ(lines.size(), 100003u) << "the 100,000 restored, the 2 stored past them, the new one";
  EXPECT_EQ(lines[0]["text"], "first=1gr of proteins");
  EXPECT_EQ(lines[1]["text"], "");
  EXPECT_EQ(lines[100000]["text"], "past the cap=2gr of proteins");
  EXPECT_EQ(lines[100001]["text"], "further on=3gr of proteins");
  EXPECT_EQ(lines[100002]["text"], "100gr of Pork=27gr of proteins");
}

TEST_F(StoreCommandsTest, BothWorkWhileAnAppHoldsTheDataDirectoryAndTheCopyLosesNothing) {
  MakeStore(data_);
  // The app runs a script from a pipe kept open, so it stays up holding the directory, and it
  // adds a line that is committed before the backup is taken.
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  // After the fork both processes hold all four pipe ends, and each must close those it does not
  // use. A write end of the input left open in the child would keep its own input from ending; one
  // of the output left open in the parent would make the read below wait forever if the app died.
  const pid_t app = fork();
  if (app == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close(input[1]);
    close(output[0]);
    execl(Program().c_str(), "protein-diary", "play", "--data-dir", data_.c_str(), "-",
          static_cast<char*>(nullptr));
    // Reached only if the exec failed. _exit skips the exit handlers and the buffered output
    // copied from the test process, which must not run or be written twice.
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  const std::string script =
      "press FoodSelection\npress CanvasMeat\npress CanvasPork\ntype porkinputField 150\n"
      "press CanvasPorkgr\nstep\npref Count\n";
  // The script has no quit and the pipe stays open, so the app waits for more input instead of
  // ending. The text is short enough for the pipe's buffer to take it in one write.
  ASSERT_EQ(write(input[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  std::string seen;
  char c = 0;
  // Five stored lines and the one just logged make Count=6. That answer comes after the step, so
  // the new line is in the store before the other commands start. If the app ends early, read
  // stops returning 1, the loop ends, and the assertion shows what was printed until then.
  while (seen.find("Count=6\n") == std::string::npos && read(output[0], &c, 1) == 1) {
    seen += c;
  }
  ASSERT_NE(seen.find("Count=6\n"), std::string::npos) << seen;

  // A second app refuses the directory; export and backup do not need it.
  Outcome second = Diary("play --data-dir " + Quote(data_) + " - </dev/null", scratch_.Path());
  EXPECT_EQ(second.status, 1);
  Outcome exported = Diary("export --data-dir " + Quote(data_), scratch_.Path());
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("150gr of Pork=40.5gr of proteins"), std::string::npos);
  const fs::path copy = scratch_.Path() / "backup.sqlite3";
  Outcome backup = Diary("backup --data-dir " + Quote(data_) + " " + Quote(copy), scratch_.Path());
  EXPECT_EQ(backup.status, 0) << backup.err;
  EXPECT_EQ(backup.err, "");

  // Closing the write end is the end of input for the app, which lets it finish; waitpid then
  // collects it, so the checks that follow run with the app gone.
  close(input[1]);
  int status = 0;
  waitpid(app, &status, 0);
  close(output[0]);

  // The copy is a data directory's store: today's six lines and the past day are all there.
  const fs::path restored = scratch_.Path() / "restored";
  fs::create_directories(restored);
  // One file alone is copied, under the name a data directory's store has and with no journal
  // beside it, so every line must be in the backup itself.
  fs::copy_file(copy, restored / "prefs.sqlite3");
  std::ofstream(scratch_.Path() / "check.play")
      << "pref Count\ntext listItemFolder[5]\npress History\ntext historyList[0]\nquit\n";
  Outcome check =
      Diary("play --data-dir " + Quote(restored) + " " + Quote(scratch_.Path() / "check.play"),
            scratch_.Path());
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("Count=6\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("listItemFolder[5]=150gr of Pork=40.5gr of proteins\n"),
            std::string::npos)
      << check.out;
  // 36.5 of 130.5 is 27.97 percent, shown as 28%. Index 5 above is the sixth line, the one logged
  // while the app was running.
  EXPECT_NE(check.out.find("historyList[0]=Sun, Mar 1, 2026: 36.5 g of 130.5 g, 28% · 5 lines"),
            std::string::npos)
      << check.out;
  // Nothing is left beside the copy.
  for (const auto& name : ScratchDirectory::List(scratch_.Path())) {
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  }
}

TEST_F(StoreCommandsTest, FailuresAreOneLineAndExitOneAndLeaveTheStoreAlone) {
  struct Case {
    const char* name;
    // One field gives three setups: empty for no data directory, the word "store" as a marker for
    // the good store MakeStore builds, and other text as the raw bytes of the store file.
    std::string store;  // the store file's bytes; empty: no store at all
    std::string arguments;
    std::string error;
  };
  const std::string damaged(8192, '\x5a');
  const std::string data = Quote(data_);
  // /proc takes no new files or folders even from root, so those two cases fail for a privileged
  // user too, which a folder without write permission would not ensure.
  const std::vector<Case> cases = {
      {"no store", "", "export --data-dir " + data, "there is no diary store at"},
      {"no store to back up", "", "backup --data-dir " + data + " " + Quote(scratch_.Path() / "b"),
       "there is no diary store at"},
      {"a damaged store", damaged, "export --data-dir " + data, "cannot read the diary store"},
      {"a damaged store to back up", damaged,
       "backup --data-dir " + data + " " + Quote(scratch_.Path() / "b"),
       "cannot read the diary store"},
      {"an unwritable export file", "store", "export --data-dir " + data + " /proc/no/such.csv",
       "/proc/no/such.csv"},
      {"an unwritable backup file", "store", "backup --data-dir " + data + " /proc/no/such.db",
       "/proc/no"},
      {"a folder as the backup file", "store",
       "backup --data-dir " + data + " " + Quote(scratch_.Path()), "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_);
    std::string before;
    if (c.store == "store") {
      MakeStore(data_);
      before = ScratchDirectory::ReadFile(data_ / "prefs.sqlite3");
    } else if (!c.store.empty()) {
      fs::create_directories(data_);
      ScratchDirectory::WriteFile(data_ / "prefs.sqlite3", c.store);
      before = c.store;
    }
    Outcome outcome = Diary(c.arguments, scratch_.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
    if (c.store.empty()) {
      EXPECT_FALSE(fs::exists(data_)) << "nothing is created";
    } else {
      EXPECT_EQ(ScratchDirectory::ReadFile(data_ / "prefs.sqlite3"), before);
      for (const auto& name : ScratchDirectory::List(data_)) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "nothing is moved aside";
      }
    }
  }
}

// What a path is, without following a link at its end.
struct stat Lstat(const fs::path& path) {
  // Zeroed first, so that if lstat fails the mode stays 0 and S_ISLNK, S_ISFIFO and S_ISCHR are
  // all false: a path that has vanished fails the check.
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

TEST_F(StoreCommandsTest, AFileOfTheDataDirectoryUnderAnyNameIsRefusedAndTheStoreStaysAsItWas) {
  MakeStore(data_);
  const std::string before = ScratchDirectory::ReadFile(data_ / "prefs.sqlite3");
  ScratchDirectory::WriteFile(data_ / "gameobject_data.dat", "position");
  ScratchDirectory::WriteFile(data_ / ".lock", "");
  fs::create_directories(data_ / "below");
  // The links made below go into another folder, so this listing stays the right one to compare
  // with after each case.
  const std::vector<std::string> listed = ScratchDirectory::List(data_);
  const fs::path outside = scratch_.Path() / "outside";
  fs::create_directories(outside);
  // A hard link is the same inode under a second name, with no link to resolve, so its path says
  // nothing about the store; device and inode numbers do. That is why the table expects another
  // message for it than for the symbolic links.
  fs::create_hard_link(data_ / "prefs.sqlite3", outside / "hard-linked.sqlite3");
  fs::create_symlink(data_ / "prefs.sqlite3", outside / "store-link");
  fs::create_symlink(data_ / "prefs.sqlite3-wal", outside / "journal-link");
  fs::create_symlink(data_, outside / "data-link");
  struct Case {
    const char* name;
    fs::path file;
    std::string reason;
  };
  const std::string in = "it is in " + data_.string() + " (the data directory";
  // The relative path is data/prefs.sqlite3 as seen from the scratch directory, which is why each
  // command below runs after a cd there. The expected text breaks off inside its bracket, so what
  // the message says after that is not compared.
  const std::vector<Case> cases = {
      {"the store", data_ / "prefs.sqlite3", in},
      {"its write-ahead log, not there yet", data_ / "prefs.sqlite3-wal", in},
      {"its shared-memory index", data_ / "prefs.sqlite3-shm", in},
      {"its rollback journal", data_ / "prefs.sqlite3-journal", in},
      {"the position file", data_ / "gameobject_data.dat", in},
      {"the lock", data_ / ".lock", in},
      {"a new file in the data directory", data_ / "diary.csv", in},
      {"a file in a folder below it", data_ / "below" / "diary.csv", in},
      {"a relative path into it", fs::relative(data_ / "prefs.sqlite3", scratch_.Path()), in},
      {"a hard link to the store", outside / "hard-linked.sqlite3",
       "it is " + (data_ / "prefs.sqlite3").string() + " under another name"},
      {"a symlink to the store", outside / "store-link", in},
      {"a symlink to a journal not there yet", outside / "journal-link", in},
      {"a linked folder", outside / "data-link" / "prefs.sqlite3", in},
      {"the data directory itself", data_, "is a folder"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"export", "backup"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + command);
      Outcome outcome = Shell("cd " + Quote(scratch_.Path()) + " && " + Quote(Program()) + " " +
                                  command + " --data-dir " + Quote(data_) + " " + Quote(c.file),
                              scratch_.Path());
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.out, "");
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
      EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
      EXPECT_EQ(ScratchDirectory::ReadFile(data_ / "prefs.sqlite3"), before);
      EXPECT_EQ(ScratchDirectory::List(data_), listed) << "nothing made, nothing moved aside";
      EXPECT_EQ(ScratchDirectory::ReadFile(data_ / "gameobject_data.dat"), "position");
    }
  }
  // Replacing the link by a rename would leave a plain file in its place, and writing into the
  // store would change the bytes seen through the hard link.
  EXPECT_TRUE(S_ISLNK(Lstat(outside / "store-link").st_mode));
  EXPECT_EQ(ScratchDirectory::ReadFile(outside / "hard-linked.sqlite3"), before);
}

TEST_F(StoreCommandsTest, AFifoADeviceAndADescriptorAreWrittenThroughAsStreams) {
  MakeStore(data_);
  const std::string csv = Diary("export --data-dir " + Quote(data_), scratch_.Path()).out;
  ASSERT_NE(csv.find("day_started"), std::string::npos);

  // A FIFO: its reader gets the whole document, and the FIFO stays a FIFO.
  const fs::path fifo = scratch_.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const char* command : {"export", "backup"}) {
    SCOPED_TRACE(command);
    std::string read;
    // Opening a FIFO for writing waits until it is also open for reading, so the reader needs a
    // thread of its own beside the command. It is joined before the string is looked at, so the
    // two threads do not touch it at once.
    std::thread reader([&] { read = ScratchDirectory::ReadFile(fifo); });
    Outcome outcome = Diary(
        std::string(command) + " --data-dir " + Quote(data_) + " " + Quote(fifo), scratch_.Path());
    reader.join();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(S_ISFIFO(Lstat(fifo).st_mode));
    if (std::string(command) == "export") {
      EXPECT_EQ(read, csv);
    } else {
      // The copy that came through the FIFO is a whole store.
      const fs::path restored = scratch_.Path() / "from-fifo";
      fs::create_directories(restored);
      ScratchDirectory::WriteFile(restored / "prefs.sqlite3", read);
      EXPECT_EQ(Diary("export --data-dir " + Quote(restored), scratch_.Path()).out, csv);
    }
  }

  // A device node is written to, never replaced. Never a system's own node: a terminal this
  // test opens (a pseudo-terminal in raw mode passes the bytes as they are), and, where this
  // user may make device nodes, a node of the full device of its own.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const fs::path device = ::ptsname(terminal);
  {
    const int end = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    // In its default mode a terminal turns each line feed written to it into CRLF, so the CSV
    // would arrive changed; raw mode stops that.
    termios raw{};
    ::tcgetattr(end, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(end, TCSANOW, &raw);
    // Held open, so the terminal stays set up between the two commands.
    for (const char* command : {"export", "backup"}) {
      SCOPED_TRACE(command);
      // Drained until the command has ended and nothing more comes.
      std::string read;
      std::atomic<bool> ended{false};
      std::thread reader([&] {
        char buffer[4096];
        pollfd waiting{terminal, POLLIN, 0};
        while (true) {
          // The flag is looked at only when 50 ms have passed with nothing to read, so bytes still
          // waiting are taken before the thread stops. It is atomic because the main thread sets
          // it while this one reads it.
          if (::poll(&waiting, 1, 50) > 0) {
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got <= 0) {
              break;
            }
            read.append(buffer, static_cast<std::size_t>(got));
          } else if (ended) {
            break;
          }
        }
      });
      Outcome outcome =
          Diary(std::string(command) + " --data-dir " + Quote(data_) + " " + Quote(device),
                scratch_.Path());
      ended = true;
      reader.join();
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      EXPECT_TRUE(S_ISCHR(Lstat(device).st_mode));
      if (std::string(command) == "export") {
        EXPECT_EQ(read, csv);
      }
    }
    ::close(end);
  }
  ::close(terminal);
  const fs::path full = scratch_.Path() / "full";
  // Making a device node takes privilege, so for an ordinary user mknod fails and this block is
  // skipped. On Linux, writes to the full device fail with ENOSPC, and the export has to report
  // that rather than end with status 0.
  if (::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) {
    Outcome outcome =
        Diary("export --data-dir " + Quote(data_) + " " + Quote(full), scratch_.Path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("full (writing): No space left on device"), std::string::npos)
        << outcome.err;
    EXPECT_TRUE(S_ISCHR(Lstat(full).st_mode));
  }

  // A descriptor the shell opened: written where and how the shell opened it.
  const fs::path appended = scratch_.Path() / "appended.csv";
  // The shell opens the descriptor with >>, so the document must follow the line already there;
  // truncating or replacing the file would lose it.
  ScratchDirectory::WriteFile(appended, "kept\n");
  Outcome descriptor = Diary(
      "export --data-dir " + Quote(data_) + " /dev/fd/3 3>>" + Quote(appended), scratch_.Path());
  EXPECT_EQ(descriptor.status, 0) << descriptor.err;
  EXPECT_EQ(ScratchDirectory::ReadFile(appended), "kept\n" + csv);
  // A shell's process substitution, as `export >(gzip >diary.csv.gz)` uses it.
  Outcome substituted = Shell(
      "bash -c " + Quote(Quote(Program()) + " export --data-dir " + Quote(data_) + " >(cat)") +
          " | cat",
      scratch_.Path());
  // bash does not wait for the process behind >(cat), so its output may come after the export has
  // ended. The outer cat reads until every writer has closed the pipe, which gathers the whole
  // document.
  EXPECT_EQ(substituted.status, 0) << substituted.err;
  EXPECT_EQ(substituted.out, csv);
  Outcome readOnly = Diary("export --data-dir " + Quote(data_) + " /dev/fd/3 3<" + Quote(appended),
                           scratch_.Path());
  EXPECT_EQ(readOnly.status, 1);
  EXPECT_NE(readOnly.err.find("not open for writing"), std::string::npos) << readOnly.err;
}

TEST_F(StoreCommandsTest, ALinkIsFollowedAnExistingFileKeepsItsModeAndANewOneGetsItsOwn) {
  MakeStore(data_);
  const fs::path target = scratch_.Path() / "target";
  const fs::path link = scratch_.Path() / "link";
  fs::create_symlink("target", link);
  const fs::path dangling = scratch_.Path() / "dangling";
  fs::create_symlink("made-through-a-link", dangling);
  const std::string data = " --data-dir " + Quote(data_) + " ";
  for (const char* command : {"export", "backup"}) {
    SCOPED_TRACE(command);
    // Set anew for each command. 0640 is neither the 0600 nor the 0644 that a new file gets under
    // umask 022 in the cases below, so finding it again shows the mode was kept.
    ScratchDirectory::WriteFile(target, "old");
    ::chmod(target.c_str(), 0640);
    Outcome outcome = Diary(std::string(command) + data + Quote(link), scratch_.Path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode)) << "the link stays a link";
    EXPECT_NE(ScratchDirectory::ReadFile(target), "old");
    EXPECT_EQ(ScratchDirectory::Mode(target), 0640u);
    // The second command needs the link to dangle again. In the first round there is nothing to
    // remove, which fs::remove does not treat as an error.
    fs::remove(scratch_.Path() / "made-through-a-link");
    outcome = Diary(std::string(command) + data + Quote(dangling), scratch_.Path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(S_ISLNK(Lstat(dangling).st_mode));
    EXPECT_TRUE(fs::is_regular_file(scratch_.Path() / "made-through-a-link"));
  }
  // A new export is the user's document, a new backup as private as the store it copies.
  struct Case {
    const char* command;
    const char* umask;
    unsigned mode;
  };
  // An export starts from 0666 and loses the bits of the umask: 022 gives 0644, 077 gives 0600 and
  // 002 gives 0664. A backup must be 0600 under 022, where the same rule would have given 0644.
  for (const Case& c : {Case{"export", "022", 0644u}, Case{"export", "077", 0600u},
                        Case{"export", "002", 0664u}, Case{"backup", "022", 0600u}}) {
    SCOPED_TRACE(std::string(c.command) + " under umask " + c.umask);
    const fs::path file = scratch_.Path() / (std::string(c.command) + c.umask);
    // The umask is set in the shell that starts the program, so the test process keeps its own.
    // The file's name holds the command and the umask, so each case makes a new file.
    Outcome outcome = Shell(std::string("umask ") + c.umask + " && " + Quote(Program()) + " " +
                                c.command + data + Quote(file),
                            scratch_.Path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ScratchDirectory::Mode(file), c.mode);
  }
  for (const auto& name : ScratchDirectory::List(scratch_.Path())) {
    EXPECT_EQ(name.find(OutputFile::kPartialMark), std::string::npos) << "left behind: " << name;
  }
}

}  // namespace

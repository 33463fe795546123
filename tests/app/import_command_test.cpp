// `import` on the real program: an export of one diary read into an empty one gives it the
// same past days, byte for byte, in CSV and in JSON, the lines' details with them; a second
// import adds nothing; today is
// never touched; and every refusal is one error line with exit status 1 (2 for a usage
// error) that leaves the store as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/app_store_schema.h"
#include "app/real_program.h"
#include "history/day_archive.h"
#include "history/export_reader.h"
#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace fs = std::filesystem;
using real_program::Diary;
using real_program::Outcome;
using real_program::Quote;

namespace {

// A diary of awkward past days, twice the same day among them, and a day in progress.
void MakeStore(const fs::path& data, bool withToday) {
  fs::create_directories(data);
  auto store = SqlitePreferenceStore::Open(data / "prefs.sqlite3", AppStoreSchema());
  // A failed ASSERT ends only this function: the calling test records the failure and goes on with
  // whatever store there is.
  ASSERT_NE(store, nullptr);
  std::string error;
  auto archive = DayArchive::Open(*store, &error);
  ASSERT_NE(archive, nullptr) << error;
  DaySummary day;
  day.started = LocalDateTime::FromIso("2026-03-01T08:30");
  day.cleared = *LocalDateTime::FromIso("2026-03-01T22:10");
  // The total is the sum over the five lines below, 20 + 1 + 2 + 10.5 + 3 = 36.5; the second
  // line's 1 counts although that line is stored without a number of its own.
  day.total = 36.5f;
  day.target = 130.5f;
  // Lines with their details too: an own food's, and a catalogue food's (named by its English
  // name in the export, and read back to its code).
  LineDetails shake;
  shake.name = "Shake \"big\", with, commas";
  shake.protein = 20.0f;
  shake.added = *LocalDateTime::FromIso("2026-03-01T08:30:15");
  LineDetails pork;
  pork.food = 3;
  pork.amount = 150.0f;
  pork.unit = LineUnit::Grams;
  pork.protein = 40.5f;
  pork.added = *LocalDateTime::FromIso("2026-03-03T07:00");
  // The texts are awkward to write as CSV or JSON: quotes and commas, a bare line feed, a CRLF,
  // non-ASCII letters with a decimal comma, and no text at all. The two line breaks spread these
  // five rows over seven lines of the CSV file, which the line number expected of the malformed
  // CSV below depends on.
  archive->Add(day, {{"Shake \"big\", with, commas=20gr of proteins", 20.0f, shake},
                     {"Two\nlines=1gr of proteins", std::nullopt},
                     {"Windows\r\nend=2gr of proteins", 2.0f},
                     {"Γιαούρτι «στραγγιστό», σπιτικό=10,5gr of proteins", 10.5f},
                     {"", 3.0f}});
  // No start, no lines and a NaN total, which JSON has no number for. It still counts as a past
  // day and takes one CSV row.
  DaySummary bare;
  bare.cleared = *LocalDateTime::FromIso("2026-03-02T21:00");
  bare.total = std::numeric_limits<float>::quiet_NaN();
  archive->Add(bare, {});
  DaySummary twice;
  twice.started = LocalDateTime::FromIso("2026-03-03T07:00");
  twice.cleared = *LocalDateTime::FromIso("2026-03-03T23:59");
  // Floats near 78 lie about 0.0000076 apart, so 78.36001 and 78.36 are different values, and an
  // export rounded to two decimals would lose this one.
  twice.total = 78.36001f;
  archive->Add(twice, {{"150gr of Pork=40.5gr of proteins", 40.5f, pork}});
  // The same day and line again, but without the details. Both copies count, which makes four past
  // days in the store.
  archive->Add(twice, {{"150gr of Pork=40.5gr of proteins", 40.5f}});
  if (withToday) {
    // The day in progress has its start in the archive and its line, count and total under
    // preference keys. An export shows it with an empty cleared time.
    archive->SetDayStarted(LocalDateTime::FromIso("2026-03-04T07:00"));
    store->SetString("ListItems0", "today=7gr of proteins");
    store->SetInt("Count", 1);
    store->SetFloat("NumberOfProteins", 7.0f);
  }
  ASSERT_TRUE(store->Commit());
}

class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // MakeStore opens stores in the test's own process, and their log lines are dropped here. The
    // program runs as a separate process, so what it prints is still collected.
    Log::SetSink([](LogLevel, std::string_view) {});
  }
  void TearDown() override { Log::SetSink(nullptr); }

  Outcome Run(const std::string& arguments) { return Diary(arguments, scratch_.Path()); }
  std::string Export(const fs::path& data, const char* format) {
    Outcome exported = Run("export --format " + std::string(format) + " --data-dir " + Quote(data));
    EXPECT_EQ(exported.status, 0) << exported.err;
    return exported.out;
  }
  fs::path Save(const std::string& name, const std::string& bytes) {
    ScratchDirectory::WriteFile(scratch_.Path() / name, bytes);
    return scratch_.Path() / name;
  }

  // Holds the data directories, the exports and the output of each run side by side. Files to
  // import are saved beside a data directory, not in it, because import refuses those.
  ScratchDirectory scratch_;
};

TEST_F(ImportCommandTest, AnExportReadIntoAnEmptyDiaryGivesTheSamePastDaysByteForByte) {
  const fs::path a = scratch_.Path() / "a";
  const fs::path pastOnly = scratch_.Path() / "a-past";
  MakeStore(a, true);
  // Import does not take a day in progress, so b has to be compared with a store of the same past
  // days and no today; a's own export also shows today.
  MakeStore(pastOnly, false);
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const fs::path b = scratch_.Path() / (std::string("b-") + format);
    const fs::path file = Save(std::string("a.") + format, Export(a, format));
    Outcome imported = Run("import --format " + std::string(format) + " --data-dir " + Quote(b) +
                           " " + Quote(file));
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported 4 past days from " + file.string() + "\n");
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(Export(b, format), Export(pastOnly, format));

    // Again, from standard input: nothing more.
    Outcome again = Run("import --format " + std::string(format) + " --data-dir " + Quote(b) +
                        " - <" + Quote(file));
    ASSERT_EQ(again.status, 0) << again.err;
    // The file's two copies of 2026-03-03 meet the two already stored, so all 4 days are known and
    // none is added a third time.
    EXPECT_EQ(again.out, "imported 0 past days from standard input; 4 already in the diary\n");
    EXPECT_EQ(Export(b, format), Export(pastOnly, format));
  }
}

TEST_F(ImportCommandTest, OnlyTheDaysTheArchiveLacksAreAddedAndTodayStays) {
  const fs::path a = scratch_.Path() / "a";
  MakeStore(a, false);
  const fs::path b = scratch_.Path() / "b";
  MakeStore(b, true);
  const std::string before = Export(b, "json");
  // One more day in the file; one of the two same days changed; and a today of the file's
  // own, which is not taken.
  std::string csv = Export(a, "csv");
  csv += "2026-03-05T08:00:00,2026-03-05T20:00:00,1,new=1gr of proteins,1,,,,,,\r\n";
  csv += "2026-03-06T08:00:00,,1,their today=9gr of proteins,9,,,,,,\r\n";
  const std::string changed = "2026-03-03T07:00:00,2026-03-03T23:59:00,1,150gr of Pork";
  // The last copy of the day stored twice gets a new text, which makes it a day that b lacks. The
  // file then has five past days: this one and 2026-03-05 are added, while the first day, the one
  // without lines and the untouched copy are known, hence 2 and 3.
  csv.replace(csv.rfind(changed), changed.size(), changed + " and beans");
  Outcome imported = Run("import --data-dir " + Quote(b) + " " + Quote(Save("a.csv", csv)));
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("imported 2 past days"), std::string::npos) << imported.out;
  EXPECT_NE(imported.out.find("3 already in the diary"), std::string::npos) << imported.out;
  const std::string after = Export(b, "csv");
  EXPECT_NE(after.find("150gr of Pork and beans=40.5gr of proteins"), std::string::npos);
  EXPECT_NE(after.find("new=1gr of proteins"), std::string::npos);
  EXPECT_EQ(after.find("their today"), std::string::npos);
  EXPECT_NE(after.find(",,1,today=7gr of proteins,7,"), std::string::npos) << after;
  EXPECT_NE(Export(b, "json"), before);
}

TEST_F(ImportCommandTest, EveryRefusalIsOneLineAndLeavesTheStoreAsItWas) {
  const fs::path data = scratch_.Path() / "data";
  MakeStore(data, true);
  const fs::path good = Save("good.csv", Export(data, "csv"));
  fs::create_directories(scratch_.Path() / "folder");
  ::mkfifo((scratch_.Path() / "fifo").c_str(), 0600);
  const fs::path large = scratch_.Path() / "large.csv";
  real_program::MakeSparseFile(large, ExportReader::kMaxBytes + 1);
  // These are the bytes of good.csv, which parses, so this refusal can only come from where the
  // file lies.
  ScratchDirectory::WriteFile(data / "kept-here.csv", ScratchDirectory::ReadFile(good));
  // A second name for the store's own file, outside the data directory: comparing paths would not
  // show that the two are the same.
  fs::create_hard_link(data / "prefs.sqlite3", scratch_.Path() / "hard-link-to-store");
  const std::string dir = "--data-dir " + Quote(data) + " ";
  const std::vector<real_program::Refusal> cases = {
      {"no such file", dir + Quote(scratch_.Path() / "none"), 1, "there is no such file"},
      {"a folder", dir + Quote(scratch_.Path() / "folder"), 1, "it is a folder"},
      {"a FIFO", dir + Quote(scratch_.Path() / "fifo"), 1, "it is a FIFO"},
      {"a device", dir + "/dev/zero", 1, "it is a device"},
      {"too large", dir + Quote(large), 1, "larger than 134217728 bytes"},
      {"an empty file", dir + Quote(Save("empty.csv", "")), 1, "the file is empty"},
      {"nothing on standard input", dir + "- </dev/null", 1, "there is nothing on standard input"},
      {"a malformed CSV",
       dir + Quote(Save("bad.csv", ScratchDirectory::ReadFile(good) + "x,y\r\n")), 1,
       "line 13, column 1: the row has 2 fields where the header has 11"},
      {"a JSON export read as CSV", dir + Quote(Save("days.json", Export(data, "json"))), 1,
       "line 1, column 1: the header must begin"},
      {"a malformed JSON", dir + "--format json " + Quote(Save("bad.json", "[{]")), 1,
       "line 1, column 3: the JSON is malformed"},
      {"the store", dir + Quote(data / "prefs.sqlite3"), 1, "in the data directory"},
      {"a file of the data directory", dir + Quote(data / "kept-here.csv"), 1,
       "in the data directory"},
      {"a hard link of the store", dir + Quote(scratch_.Path() / "hard-link-to-store"), 1,
       "in the data directory"},
      {"no file", dir, 2, "import needs the exported file, or - for standard input"},
      {"an unknown format", dir + "--format xml " + Quote(good), 2, "--format takes csv or json"},
  };
  // Read after the exports that the cases needed, so that only refused imports happen between this
  // copy and the comparisons.
  const std::string before = ScratchDirectory::ReadFile(data / "prefs.sqlite3");
  for (const real_program::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    real_program::ExpectRefused(Run("import " + c.arguments), c);
    EXPECT_EQ(ScratchDirectory::ReadFile(data / "prefs.sqlite3"), before);
  }
  // A damaged store is named and left as it is.
  const fs::path damaged = scratch_.Path() / "damaged";
  fs::create_directories(damaged);
  ScratchDirectory::WriteFile(damaged / "prefs.sqlite3", std::string(8192, 'Z'));
  Outcome outcome = Run("import --data-dir " + Quote(damaged) + " " + Quote(good));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("cannot be opened"), std::string::npos) << outcome.err;
  EXPECT_EQ(ScratchDirectory::ReadFile(damaged / "prefs.sqlite3"), std::string(8192, 'Z'));
  for (const auto& name : ScratchDirectory::List(damaged)) {
    EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "nothing is moved aside";
  }
}

TEST_F(ImportCommandTest, ARunningAppKeepsItsStore) {
  const fs::path data = scratch_.Path() / "data";
  const fs::path other = scratch_.Path() / "other";
  MakeStore(data, true);
  MakeStore(other, false);
  const fs::path file = Save("other.csv", Export(other, "csv"));
  const std::string before = Export(data, "csv");
  // The outcome is the import's, not the app's. The app has ended when this returns, so the export
  // below reads the store with no app holding it.
  Outcome outcome = real_program::WhileAppRuns(
      data,
      Quote(real_program::Program()) + " import --data-dir " + Quote(data) + " " + Quote(file),
      scratch_.Path());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("another Protein Diary is already running"), std::string::npos)
      << outcome.err;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  EXPECT_EQ(Export(data, "csv"), before);
}

}  // namespace

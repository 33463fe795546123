// The app's saves against a disk that fails, as SQLite tests its own commits: a script that adds
// lines, removes one and undoes that, removes another, clears the day and undoes that, clears it
// again and quits runs once on a sound disk to count its writes and syncs, then once for every
// N with the Nth write, or the Nth sync, failing: as a disk that fills up (and stays full), or
// as an I/O error of that one operation. After each run the app starts again on a sound disk,
// and what it finds must hold together: every line in the archive or in today exactly once,
// Count, the total, the lines' proteins and each past day's line count and total in agreement,
// and the state one that a frame of the run meant to save, no older than the last save that
// was reported done.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/live_app_test.h"
#include "diary/calculator.h"
#include "diary/line_protein_table.h"
#include "history/day_archive.h"
#include "platform/prefs/fault_vfs.h"

namespace {

struct Day {
  std::vector<ArchivedLine> lines;
  float total = 0;
  int lineCount = 0;
  friend bool operator==(const Day& a, const Day& b) {
    return a.lines == b.lines && a.lineCount == b.lineCount &&
           std::memcmp(&a.total, &b.total, sizeof a.total) == 0;
  }
};

// What the app holds of the diary: today's stored lines, their proteins and total, and the past
// days oldest first.
struct Snapshot {
  std::vector<std::string> today;
  std::vector<std::optional<float>> proteins;
  float total = 0;
  std::vector<Day> past;
  friend bool operator==(const Snapshot& a, const Snapshot& b) {
    return a.today == b.today && a.proteins == b.proteins && a.past == b.past &&
           std::memcmp(&a.total, &b.total, sizeof a.total) == 0;
  }
};

std::string Describe(const Snapshot& state) {
  std::ostringstream text;
  text << state.past.size() << " past days, today " << state.today.size() << " lines, total "
       << state.total;
  return text.str();
}

Snapshot Take(AppRuntime& app) {
  Snapshot state;
  PreferenceStore& prefs = app.Prefs();
  const int count = prefs.GetInt(calculator::kCountKey);
  for (int i = 0; i < count; ++i) {
    state.today.push_back(prefs.GetString(calculator::LineKey(static_cast<std::size_t>(i))));
  }
  const AppTables tables = app.Tables();
  state.proteins = tables.lineProteins ? tables.lineProteins->Read(state.today)
                                       : std::vector<std::optional<float>>(state.today.size());
  state.total = prefs.GetFloat(calculator::kTotalKey);
  if (DayArchive* archive = tables.archive) {
    for (std::size_t i = archive->DayCount(); i-- > 0;) {
      const DaySummary& summary = archive->NewestFirst(i);
      state.past.push_back({archive->Lines(summary.id), summary.total, summary.lineCount});
    }
  }
  return state;
}

// The running sum of the proteins in their order, as the diary forms a total; false when one is
// not known.
bool Sum(const std::vector<std::optional<float>>& proteins, float* total) {
  *total = 0;
  for (const std::optional<float>& protein : proteins) {
    if (!protein) {
      return false;
    }
    *total += *protein;
  }
  return true;
}

void ExpectWhole(const Snapshot& state) {
  std::set<std::string> seen;
  auto once = [&](const std::string& line) {
    EXPECT_TRUE(seen.insert(line).second) << "the line \"" << line << "\" is kept twice";
  };
  for (const std::string& line : state.today) {
    once(line);
  }
  float total = 0;
  EXPECT_TRUE(Sum(state.proteins, &total)) << "a line of today has no protein beside it";
  EXPECT_EQ(std::memcmp(&total, &state.total, sizeof total), 0)
      << "today's total " << state.total << " is not its lines' " << total;
  for (const Day& day : state.past) {
    std::vector<std::optional<float>> proteins;
    for (const ArchivedLine& line : day.lines) {
      once(line.text);
      proteins.push_back(line.protein);
    }
    EXPECT_EQ(day.lineCount, static_cast<int>(day.lines.size()));
    EXPECT_TRUE(Sum(proteins, &total));
    EXPECT_EQ(std::memcmp(&total, &day.total, sizeof total), 0)
        << "a past day's total " << day.total << " is not its lines' " << total;
  }
}

std::string AddPork(int grams) {
  return "press FoodSelection\npress CanvasMeat\npress CanvasPork\ntype porkinputField " +
         std::to_string(grams) + "\npress CanvasPorkgr\nstep\npress back\n";
}

// Every line of it is told apart from every other, and from the past day made before it.
const std::string kScript =
    "clock 2026-03-02T08:00\n" + AddPork(100) +
    "press FoodSelection\npress CanvasAddYourFood\ntype YourFoodinputField Bar\n"
    "type YourProteinsinputField 20.25\npress CanvasAddYourFoodGr\nstep\npress back\n" +
    AddPork(50) +
    "press DailyProteins\n"
    "press listItemFolder[1]/RemoveLine\nstep\n"
    "press Undo\nstep\n"
    "press listItemFolder[0]/RemoveLine\nstep\n"
    "press back\n"
    "clock 2026-03-02T22:00\n"
    "press DailyProteins\npress allmhden\nstep\n"
    "press Undo\nstep\n"
    "press DailyProteins\npress allmhden\nstep\n"
    "clock 2026-03-03T08:00\n" +
    AddPork(300) + "quit\n";

class FaultSweepTest : public LiveAppTest {
 protected:
  void SetUp() override {
    FaultVfs::Register();
    // A past day and a line of today, saved on a sound disk before any run.
    auto app = Start();
    ASSERT_NE(app, nullptr);
    Play(*app, "clock 2026-03-01T08:00\n" + AddPork(75) +
                   "clock 2026-03-01T22:00\npress DailyProteins\npress allmhden\nstep\n" +
                   AddPork(25) + "quit\n");
    app.reset();
    const std::filesystem::path kept = setup_.Path();
    for (const auto& name : ScratchDirectory::List(scratch_.Path())) {
      std::filesystem::copy(scratch_.Path() / name, kept / name);
    }
  }
  void TearDown() override {
    FaultVfs::FailNth(FaultVfs::Operation::Write, 0, FaultVfs::Fault::IoError);
    FaultVfs::SetFull(false);
  }

  // The data directory as the setup left it.
  void Reset() {
    for (const auto& name : ScratchDirectory::List(scratch_.Path())) {
      std::filesystem::remove_all(scratch_.Path() / name);
    }
    for (const auto& name : ScratchDirectory::List(setup_.Path())) {
      std::filesystem::copy(setup_.Path() / name, scratch_.Path() / name);
    }
  }

  // The state after a start on a sound disk.
  Snapshot Restarted() {
    auto app = Start();
    if (!app) {
      return {};
    }
    Play(*app, "step\n");
    return Take(*app);
  }

  // Runs the script through the fault VFS; the states that the run's frames meant to save
  // from its last reported save on (the state before the run when none was reported).
  std::vector<Snapshot> Run(const Snapshot& before) {
    std::vector<Snapshot> meant{before};
    auto app = Start("en", FaultVfs::kName);
    if (!app) {
      return meant;
    }
    PreferenceStore& prefs = app->Prefs();
    AppRuntime& runtime = *app;
    app->GetEngine().SetEndOfFrameHook([&] {
      if (prefs.Commit()) {
        meant.clear();
      }
      meant.push_back(Take(runtime));
    });
    std::ostringstream out;
    std::ostringstream errors;
    PlayRunner runner(*app, out);
    std::istringstream script(kScript);
    runner.Run(script, errors);
    return meant;
  }

  ScratchDirectory setup_;
};

TEST_F(FaultSweepTest, EveryFailingWriteOrSyncLeavesAWholeStoreAndLosesNothingSaved) {
  Reset();
  const Snapshot before = Restarted();
  ExpectWhole(before);
  ASSERT_EQ(before.past.size(), 1u);
  Reset();
  FaultVfs::FailNth(FaultVfs::Operation::Write, 0, FaultVfs::Fault::IoError);
  const std::vector<Snapshot> sound = Run(before);
  const int writes = FaultVfs::WritesSeen();
  const int syncs = FaultVfs::SyncsSeen();
  ASSERT_GT(writes, 0);
  ASSERT_GT(syncs, 0);
  ASSERT_EQ(sound.size(), 1u) << "on a sound disk every save is reported done";
  const Snapshot end = Restarted();
  EXPECT_EQ(end, sound.back()) << Describe(end) << " after the sound run";
  ASSERT_EQ(end.past.size(), 2u);
  ExpectWhole(end);

  struct Sweep {
    const char* name;
    FaultVfs::Operation operation;
    int count;
  };
  const Sweep sweeps[] = {{"write", FaultVfs::Operation::Write, writes},
                          {"sync", FaultVfs::Operation::Sync, syncs}};
  int runs = 0;
  for (const Sweep& sweep : sweeps) {
    for (const FaultVfs::Fault fault : {FaultVfs::Fault::FullDisk, FaultVfs::Fault::IoError}) {
      const char* kind = fault == FaultVfs::Fault::FullDisk ? "a disk filling up" : "an I/O error";
      for (int n = 1; n <= sweep.count; ++n) {
        SCOPED_TRACE(std::string(kind) + " at " + sweep.name + " " + std::to_string(n));
        Reset();
        FaultVfs::FailNth(sweep.operation, n, fault);
        const std::vector<Snapshot> meant = Run(before);
        EXPECT_TRUE(FaultVfs::Failed()) << "the run came to the failing operation";
        FaultVfs::FailNth(FaultVfs::Operation::Write, 0, fault);
        FaultVfs::SetFull(false);
        const Snapshot found = Restarted();
        ExpectWhole(found);
        bool known = false;
        for (const Snapshot& state : meant) {
          known = known || state == found;
        }
        EXPECT_TRUE(known) << "found " << Describe(found) << "; the last save reported done "
                           << Describe(meant.front());
        ++runs;
        if (HasFailure()) {
          return;
        }
      }
    }
  }
  RecordProperty("runs", runs);
}

}  // namespace

// Kills the app at random moments while it adds and removes lines, clears days and undoes
// some of those removals and clears, and checks after every kill that the archive of past days,
// the day's list and its lines' proteins agree: each cleared day is in the archive exactly
// once with the lines and total it had, the day's list holds only lines of the day in
// progress, each with its own protein, and all of it is the state after one completed tick.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_store_schema.h"
#include "diary/line_protein_table.h"
#include "history/day_archive.h"
#include "killed_run.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "quiet_log_test.h"

namespace {

constexpr int kKills = 120;

struct Day {
  std::vector<std::string> lines;
  std::vector<float> proteins;  // today's only: the past days' are not compared
  float total = 0;
  friend bool operator==(const Day& a, const Day& b) {
    return a.lines == b.lines && a.proteins == b.proteins &&
           std::memcmp(&a.total, &b.total, sizeof a.total) == 0;
  }
};

// What the store holds: the past days, oldest first, and the day in progress.
struct Stored {
  std::vector<Day> past;
  Day today;
  friend bool operator==(const Stored&, const Stored&) = default;
};

std::string Describe(const Stored& stored) {
  std::ostringstream text;
  text << stored.past.size() << " past days, today " << stored.today.lines.size() << " lines";
  return text.str();
}

struct Plan {
  std::string script;
  std::vector<Stored> states;  // after each reported tick; states[0] at the start
};

// Days of one to three pork lines, a line now and then removed (and that now and then
// undone), each day cleared (and that now and then undone); every amount is new, so every
// line is told apart from every other.
Plan MakePlan(std::mt19937& random, const Stored& start, int* nextAmount,
              const LocaleNumbers& numbers) {
  Plan plan;
  plan.states.push_back(start);
  Stored stored = start;
  std::ostringstream script;
  auto report = [&] {
    script << "step\npref Count\n";
    plan.states.push_back(stored);
  };
  for (int day = 0; day < 12; ++day) {
    const int lines = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < lines; ++i) {
      const int amount = (*nextAmount)++;
      const float grams = static_cast<float>(amount);
      const float protein = grams * 0.27f;
      script << "press FoodSelection\npress CanvasMeat\npress CanvasPork\n"
             << "type porkinputField " << amount << "\npress CanvasPorkgr\n";
      stored.today.lines.push_back(numbers.Format(grams) + "gr of Pork=" + numbers.Format(protein) +
                                   "gr of proteins");
      stored.today.proteins.push_back(protein);
      stored.today.total = stored.today.total + protein;
      report();
      if (random() % 3 == 0) {
        const std::size_t at = random() % stored.today.lines.size();
        script << "press listItemFolder[" << at << "]/RemoveLine\n";
        const Day before = stored.today;
        stored.today.lines.erase(stored.today.lines.begin() + static_cast<std::ptrdiff_t>(at));
        stored.today.proteins.erase(stored.today.proteins.begin() +
                                    static_cast<std::ptrdiff_t>(at));
        // The remaining lines' proteins added up again, in their order.
        stored.today.total = 0;
        for (const float protein : stored.today.proteins) {
          stored.today.total += protein;
        }
        report();
        if (random() % 2 == 0) {
          script << "press Undo\n";
          stored.today = before;
          report();
        }
      }
      script << "press back\n";
    }
    script << "clock 2026-04-" << (10 + day) << "T21:00\n"
           << "press DailyProteins\npress allmhden\n";
    const Day cleared = stored.today;
    // A day with neither lines nor a total leaves nothing in the archive, and nothing to undo.
    const bool kept = !cleared.lines.empty() || cleared.total != 0;
    if (kept) {
      Day archived = cleared;
      archived.proteins.clear();
      stored.past.push_back(archived);
    }
    stored.today = Day{};
    report();
    if (kept && random() % 4 == 0) {
      script << "press Undo\n";
      stored.past.pop_back();
      stored.today = cleared;
      report();
    }
  }
  plan.script = script.str();
  return plan;
}

Stored ReadStore(const std::filesystem::path& dir, std::string* problem) {
  Stored stored;
  auto store = SqlitePreferenceStore::Open(dir / "prefs.sqlite3", AppStoreSchema());
  if (!store) {
    *problem = "the store did not open";
    return stored;
  }
  std::string error;
  auto archive = DayArchive::Open(*store, &error);
  if (!archive) {
    *problem = "the archive did not open: " + error;
    return stored;
  }
  for (std::size_t i = archive->DayCount(); i-- > 0;) {
    const DaySummary& summary = archive->NewestFirst(i);
    Day day;
    for (const ArchivedLine& line : archive->Lines(summary.id)) {
      day.lines.push_back(line.text);
    }
    if (static_cast<int>(day.lines.size()) != summary.lineCount) {
      *problem = "a past day's line count differs from its lines";
    }
    day.total = summary.total;
    stored.past.push_back(day);
  }
  const int count = store->GetInt("Count");
  for (int i = 0; i < count; ++i) {
    stored.today.lines.push_back(store->GetString("ListItems" + std::to_string(i)));
  }
  LineProteinTable proteins(*store);
  for (const std::optional<float>& protein : proteins.Read(stored.today.lines)) {
    if (!protein) {
      *problem = "a line of the day has no protein kept beside it";
      break;
    }
    stored.today.proteins.push_back(*protein);
  }
  stored.today.total = store->GetFloat("NumberOfProteins");
  return stored;
}

class HistoryCrashTest : public QuietLogTest {};

TEST_F(HistoryCrashTest, EveryKillLeavesTheArchiveAndTheListOfOneCompletedTick) {
  const auto dir = CrashFolder("history-crash");
  const auto data = dir / "data";
  const LocaleNumbers numbers("en");
  std::mt19937 random(CrashSeed());
  Stored current;
  int nextAmount = 1;
  int clearsSurvived = 0;
  int killedMidway = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    Plan plan = MakePlan(random, current, &nextAmount, numbers);
    const auto script = dir / "run.play";
    std::ofstream(script) << plan.script;
    const auto delay = std::chrono::microseconds(random() % 25000);
    KilledRun run = RunAndKill(ProgramUnderTest(), data, script, delay, "Count=");
    const std::size_t reported = run.CountLinesStartingWith("Count=");
    std::string problem;
    Stored restored = ReadStore(data, &problem);
    ASSERT_EQ(problem, "") << "kill " << kill << " (seed " << CrashSeed() << ")";
    const bool found = IsStateFrom(plan.states, reported, restored);
    ASSERT_TRUE(found) << "kill " << kill << " (seed " << CrashSeed() << ") after " << reported
                       << " reported ticks found " << Describe(restored) << "; last reported "
                       << Describe(plan.states[std::min(reported, plan.states.size() - 1)]);
    clearsSurvived += static_cast<int>(restored.past.size() - current.past.size());
    killedMidway += !run.exitedByItself && reported > 0 && reported + 1 < plan.states.size();
    current = restored;
  }
  EXPECT_GT(clearsSurvived, kKills / 2);
  EXPECT_GT(killedMidway, kKills / 4);
  std::filesystem::remove_all(dir);
}

}  // namespace

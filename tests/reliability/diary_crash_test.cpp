// Kills the app at random moments while it adds lines and clears the day, and checks after
// every kill that the stored diary is whole: "Count" lines all present, the total that of
// the same completed tick as the lines, and nothing a completed tick committed missing.
// Then the same for the list position file, with kills while the app quits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_store_schema.h"
#include "killed_run.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "quiet_log_test.h"
#include "scene/position_stream.h"

namespace {

constexpr int kKills = 200;

struct Diary {
  std::vector<std::string> lines;
  float total = 0;
  friend bool operator==(const Diary& a, const Diary& b) {
    return a.lines == b.lines && std::memcmp(&a.total, &b.total, sizeof a.total) == 0;
  }
};

std::string Describe(const Diary& diary) {
  std::ostringstream text;
  text << diary.lines.size() << " lines, total " << diary.total;
  return text.str();
}

// One run's script, and the diary after each of its ticks that changes it, starting from
// what the previous runs left.
struct Plan {
  std::string script;
  std::vector<Diary> states;  // states[k]: after the k-th reported tick; states[0]: at start
};

Plan MakePlan(std::mt19937& random, const Diary& start, const LocaleNumbers& numbers) {
  const char* amounts[] = {"150", "12.5", "200", "1", "0.3", "75", "-20"};
  Plan plan;
  plan.states.push_back(start);
  Diary diary = start;
  std::ostringstream script;
  const int actions = 60 + static_cast<int>(random() % 40);
  for (int i = 0; i < actions; ++i) {
    const unsigned kind = random() % 10;
    const std::string amountText = amounts[random() % std::size(amounts)];
    const float amount = std::stof(amountText);
    if (kind < 2) {
      script << "press DailyProteins\npress allmhden\nstep\npref Count\n";
      diary = Diary{};
      plan.states.push_back(diary);
      continue;
    }
    float protein = 0;
    std::string line;
    if (kind < 6) {
      protein = amount * 0.27f;
      line = numbers.Format(amount) + "gr of Pork=" + numbers.Format(protein) + "gr of proteins";
      script << "press FoodSelection\npress CanvasMeat\npress CanvasPork\n"
             << "type porkinputField " << amountText << "\npress CanvasPorkgr\n";
    } else if (kind < 8) {
      protein = amount * 0.31f;
      line = numbers.Format(amount) + "gr of Chicken=" + numbers.Format(protein) + "gr of proteins";
      script << "press FoodSelection\npress CanvasMeat\npress CanvasChicken\n"
             << "type ChickeninputField " << amountText << "\npress ChickenCanvas\n";
    } else {
      protein = amount;
      const std::string name = "Shake " + std::to_string(i);
      line = name + "=" + numbers.Format(protein) + "gr of proteins";
      script << "press FoodSelection\npress CanvasAddYourFood\n"
             << "type YourFoodinputField " << name << "\n"
             << "type YourProteinsinputField " << amountText << "\npress CanvasAddYourFoodGr\n";
    }
    script << "step\npref Count\npress back\n";
    diary.lines.push_back(line);
    diary.total = diary.total + protein;
    plan.states.push_back(diary);
  }
  plan.script = script.str();
  return plan;
}

Diary ReadStore(const std::filesystem::path& dir, std::string* problem) {
  Diary diary;
  // The app's store, with the tables the app keeps beside its keys.
  auto store = SqlitePreferenceStore::Open(dir / "prefs.sqlite3", AppStoreSchema());
  if (!store) {
    *problem = "the store did not open";
    return diary;
  }
  const int count = store->GetInt("Count");
  for (int i = 0; i < count; ++i) {
    const std::string key = "ListItems" + std::to_string(i);
    if (!store->Find(key)) {
      *problem = key + " is missing below Count " + std::to_string(count);
    }
    diary.lines.push_back(store->GetString(key));
  }
  diary.total = store->GetFloat("NumberOfProteins");
  return diary;
}

class CrashTest : public QuietLogTest {};

TEST_F(CrashTest, EveryKillLeavesTheDiaryOfACompletedTick) {
  const auto dir = CrashFolder("diary-crash");
  const auto data = dir / "data";
  const LocaleNumbers numbers("en");
  std::mt19937 random(CrashSeed());
  Diary current;
  int longest = 0;
  int killedMidway = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    Plan plan = MakePlan(random, current, numbers);
    const auto script = dir / "run.play";
    std::ofstream(script) << plan.script;
    const auto delay = std::chrono::microseconds(random() % 30000);
    KilledRun run = RunAndKill(ProgramUnderTest(), data, script, delay, "Count=");
    const std::size_t reported = run.CountLinesStartingWith("Count=");
    std::string problem;
    Diary restored = ReadStore(data, &problem);
    ASSERT_EQ(problem, "") << "kill " << kill << " (seed " << CrashSeed() << ")";
    // The restored diary is a state of this run at or after the last one it reported.
    const bool found = IsStateFrom(plan.states, reported, restored);
    ASSERT_TRUE(found) << "kill " << kill << " (seed " << CrashSeed() << ") after " << reported
                       << " reported ticks restored " << Describe(restored) << "; last reported "
                       << Describe(plan.states[std::min(reported, plan.states.size() - 1)]);
    longest = std::max(longest, static_cast<int>(reported));
    killedMidway += !run.exitedByItself && reported > 0 && reported + 1 < plan.states.size();
    current = restored;
  }
  // The kills must have landed in the middle of the work, not only before or after it.
  EXPECT_GT(longest, 3);
  EXPECT_GT(killedMidway, kKills / 4);
  std::filesystem::remove_all(dir);
}

TEST_F(CrashTest, KillsDuringQuitLeaveTheLastWholePositionFile) {
  const auto dir = CrashFolder("position-crash");
  const auto data = dir / "data";
  const auto file = data / "gameobject_data.dat";
  std::mt19937 random(CrashSeed() + 1);
  std::optional<std::string> committed;  // the file's bytes after the last completed quit
  int completed = 0;
  {
    // Enough lines for every scroll below to stay within the list, so each quit writes its own
    // position.
    std::filesystem::create_directories(data);
    auto store = SqlitePreferenceStore::Open(data / "prefs.sqlite3");
    ASSERT_NE(store, nullptr);
    store->SetInt("Count", 200);
    ASSERT_TRUE(store->Commit());
  }
  for (int kill = 0; kill < kKills; ++kill) {
    const int scroll = 1 + static_cast<int>(random() % 5000);
    const auto script = dir / "quit.play";
    std::ofstream(script) << "scroll listItemFolder -" << scroll
                          << "\nposition listItemFolder\nquit\n";
    // From the moment the list has been scrolled, the kill lands in the quit or just after;
    // every tenth run is left to finish its quit, however slow the machine.
    const auto delay = kill % 10 == 9 ? std::chrono::microseconds(10'000'000)
                                      : std::chrono::microseconds(random() % 3000);
    KilledRun run = RunAndKill(ProgramUnderTest(), data, script, delay, "listItemFolder=");
    std::optional<std::string> written;  // what this run's quit writes, when it gets there
    for (const std::string& line : run.lines) {
      if (line.rfind("listItemFolder=", 0) == 0) {
        Vector3 p;
        std::istringstream(line.substr(15)) >> p.x >> p.y >> p.z;
        written = PositionStream::Encode(p);
      }
    }
    if (!std::filesystem::exists(file)) {
      ASSERT_FALSE(committed) << "kill " << kill << ": the file disappeared";
      ASSERT_FALSE(run.exitedByItself && run.exitStatus == 0) << "kill " << kill;
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Vector3 position;
    ASSERT_EQ(PositionStream::Decode(bytes, position), std::nullopt) << "kill " << kill;
    if (run.exitedByItself && run.exitStatus == 0) {
      ASSERT_EQ(bytes, written) << "kill " << kill << ": a completed quit must have written";
      ++completed;
    } else {
      ASSERT_TRUE(bytes == committed || bytes == written) << "kill " << kill;
    }
    committed = bytes;
  }
  EXPECT_GT(completed, 0);
  EXPECT_LT(completed, kKills);
  std::filesystem::remove_all(dir);
}

}  // namespace

// The whole program as a user starts it, timed from outside: each run starts the real
// protein-diary on a play script and waits for it to end, with 0 to 1,000,000 stored lines or
// 10,000 past days. Start-up is timed to the answer of the script's first command, which comes
// once the first frame has run; the script then quits, as a user closes the app, so the next
// start finds the store as the app left it. Adding a line, clearing the day and removing or
// taking back a line are the difference between a run that does it and one that only opens the
// same screen, each on a fresh copy of the data. Every row reports the runs' peak resident
// size, which cannot read below this program's own (about 10 MiB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/app_store_schema.h"
#include "bench_folder.h"
#include "long_day.h"
#include "long_day_records.h"
#include "past_days.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

constexpr int kAdded = 100;  // lines added per run, so a run's own start-up is spread thin
// What the start-up script answers first, once the first frame has run.
constexpr const char* kAnswer = "Chickenproteins=";

std::filesystem::path Program() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "protein-diary";
}

struct Run {
  double seconds = 0;
  long peakKib = 0;
  bool ok = false;
};

// Starts the program on `script` with `data` and waits for it. With `until`, the run's time
// is taken when the program first prints a line starting with it.
// The floor under the app's start, built beside it (bench/floors).
std::filesystem::path FloorProgram() {
  return Program().parent_path() / "pd_floor_start";
}

Run RunProgram(const std::vector<std::string>& args, const char* until = nullptr,
               const std::filesystem::path& program = Program()) {
  int out[2] = {-1, -1};
  if (until && ::pipe(out) != 0) {
    return {};
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(until ? out[1] : devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    const std::string path = program.string();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  std::optional<std::chrono::steady_clock::time_point> answered;
  if (until) {
    ::close(out[1]);
    std::string printed;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0) {
      printed.append(buffer, static_cast<std::size_t>(got));
      if (!answered && (printed.starts_with(until) ||
                        printed.find(std::string("\n") + until) != std::string::npos)) {
        answered = std::chrono::steady_clock::now();
      }
    }
    ::close(out[0]);
  }
  int status = 0;
  rusage usage{};
  Run run;
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    const auto end = answered.value_or(std::chrono::steady_clock::now());
    run.seconds = std::chrono::duration<double>(end - start).count();
    run.peakKib = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (!until || answered);
  }
  return run;
}

Run RunProgram(const std::filesystem::path& data, const std::filesystem::path& script,
               const char* until = nullptr) {
  return RunProgram({"play", "--data-dir", data.string(), script.string()}, until);
}

// The data directories and scripts, made once and removed when the program ends.
class Fixtures {
 public:
  static Fixtures& Get() {
    static Fixtures fixtures;
    return fixtures;
  }

  // A data directory whose store holds `lines` diary lines (with their proteins and details
  // when `records`) and `pastDays` past days (of `longLines` lines each, or three), written
  // once through the app's own store, and opened once by the program so that its first-run
  // work is done.
  const std::filesystem::path& DataWith(int lines, int pastDays = 0, int longLines = 0,
                                        bool records = false) {
    auto& dir = data_[{lines, pastDays, longLines, records}];
    if (dir.empty()) {
      dir = folder_.Path() / ("data" + std::to_string(lines) + "-" + std::to_string(pastDays) +
                              "-" + std::to_string(longLines) + (records ? "-records" : ""));
      std::filesystem::create_directories(dir);
      // Written by a child of its own: a run's peak size counts the memory of the process it
      // was started from, so this one stays small.
      const pid_t writer = fork();
      if (writer == 0) {
        auto store = SqlitePreferenceStore::Open(dir / "prefs.sqlite3", AppStoreSchema());
        WriteLongDay(*store, lines);
        _exit(store->Commit() && (!records || WriteLongDayRecords(*store, lines)) &&
                      WritePastDays(*store, pastDays, longLines)
                  ? 0
                  : 1);
      }
      waitpid(writer, nullptr, 0);
      RunProgram(dir, Script("start"), kAnswer);
    }
    return dir;
  }
  // A fresh copy of DataWith(lines), for a run that changes what it finds.
  std::filesystem::path CopyOf(int lines, bool records = false) {
    const auto copy = folder_.Path() / "copy";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(DataWith(lines, 0, 0, records), copy,
                          std::filesystem::copy_options::recursive);
    // On the disk before the timed run starts: otherwise the run's first fsync also pays for
    // writing out the copy itself, which grows with the store and is no work of the app's.
    ::sync();
    return copy;
  }

  std::filesystem::path Script(const std::string& name) {
    const auto path = folder_.Path() / (name + ".play");
    if (!std::filesystem::exists(path)) {
      std::ofstream out(path);
      if (name == "start") {
        out << "text Chickenproteins\nquit\n";
      } else if (name == "open") {
        out << "step\n";
      } else if (name == "add") {
        for (int i = 0; i < kAdded; ++i) {
          out << "press FoodSelection\npress CanvasMeat\npress CanvasPork\n"
                 "type porkinputField 150\npress CanvasPorkgr\nstep\npress back\n";
        }
      } else if (name == "diary") {
        out << "press DailyProteins\nstep\n";
      } else if (name == "clear") {
        out << "press DailyProteins\npress allmhden\nstep\n";
      } else if (name == "clear-undo") {
        out << "press DailyProteins\npress allmhden\nstep\npress Undo\nstep\n";
      } else if (name == "remove-first") {
        out << "press DailyProteins\npress listItemFolder[0]/RemoveLine\nstep\n";
      } else if (name.starts_with("remove-last-")) {
        // The list scrolled to its end, where the last line's button is made.
        out << "press DailyProteins\nscroll listItemFolder -100000000\nstep\npress listItemFolder["
            << std::stoi(name.substr(12)) - 1 << "]/RemoveLine\nstep\n";
      } else if (name == "edit-first") {
        out << "press DailyProteins\npress listItemFolder[0]/EditLine\nstep\n"
               "type editLineField 200\npress EditLineSave\nstep\n";
      } else if (name == "remove-undo") {
        out << "press DailyProteins\npress listItemFolder[0]/RemoveLine\nstep\n"
               "press Undo\nstep\n";
      }
    }
    return path;
  }

 private:
  BenchFolder folder_;
  std::map<std::tuple<int, int, int, bool>, std::filesystem::path> data_;
};

// Five runs each, timed by the runs themselves.
void FiveRuns(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void Report(benchmark::State& state, long peakKib) {
  state.counters["peak_rss_bytes"] = static_cast<double>(peakKib) * 1024.0;
}

// One run of the program on `args` per iteration, each timed on its own (to `until`, when
// given); the row reports the runs' peak resident size.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& args,
              const char* until = nullptr, const std::filesystem::path& program = Program()) {
  long peak = 0;
  for (auto _ : state) {
    const Run run = RunProgram(args, until, program);
    if (!run.ok) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakKib);
  }
  Report(state, peak);
}

void TimeStart(benchmark::State& state, int lines, int pastDays) {
  Log::SetSink(nullptr);
  Fixtures& fixtures = Fixtures::Get();
  const auto& data = fixtures.DataWith(lines, pastDays);
  TimeRuns(state, {"play", "--data-dir", data.string(), fixtures.Script("start").string()},
           kAnswer);
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  TimeStart(state, static_cast<int>(state.range(0)), 0);
}
// A fixed number of runs each: the timer here is the runs' own time, so the library would
// otherwise run them for as long as it takes their time alone to add up. A million stored
// lines restore the first 100,000, as many as 100,000 do.
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor the app's start is read against: a program that loads the same libraries and
// opens the same store (bench/floors), timed as the start is.
void BM_FloorStart(benchmark::State& state) {
  Log::SetSink(nullptr);
  TimeRuns(state, {Fixtures::Get().DataWith(0).string()}, nullptr, FloorProgram());
}
BENCHMARK(BM_FloorStart)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProcessStartWithPastDays(benchmark::State& state) {
  TimeStart(state, 0, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ProcessStartWithPastDays)
    ->Arg(0)
    ->Arg(10000)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One scripted change, timed as the difference between a run that makes it and one that
// only opens the screen it is made from.
void TimeChange(benchmark::State& state, const std::string& change, const std::string& base,
                double per, bool records = false) {
  Log::SetSink(nullptr);
  Fixtures& fixtures = Fixtures::Get();
  const int lines = static_cast<int>(state.range(0));
  const auto changing = fixtures.Script(change);
  const auto baseline = fixtures.Script(base);
  long peak = 0;
  for (auto _ : state) {
    // Each run on its own copy, made outside the timed runs.
    const Run with = RunProgram(fixtures.CopyOf(lines, records), changing);
    const Run without = RunProgram(fixtures.CopyOf(lines, records), baseline);
    if (!with.ok || !without.ok) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(std::max(0.0, with.seconds - without.seconds) / per);
    peak = std::max(peak, with.peakKib);
  }
  Report(state, peak);
}

// Press to committed: the category, the food, the amount, the line, its frame and commit.
void BM_ProcessAddLine(benchmark::State& state) {
  TimeChange(state, "add", "open", kAdded);
}
BENCHMARK(BM_ProcessAddLine)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ProcessClearDay(benchmark::State& state) {
  TimeChange(state, "clear", "diary", 1);
}
BENCHMARK(BM_ProcessClearDay)->Arg(10000)->Arg(100000)->Apply(FiveRuns);

// The changes of a long day, each against the same script without the change: the diary opened.
// A day whose lines keep their proteins and details, as lines added through the food panels
// do, has those rows moved with the lines too (and only such a line can be edited).
void BM_ProcessChange(benchmark::State& state, const std::string& change, bool records) {
  const std::string script =
      change == "remove-last-" ? change + std::to_string(state.range(0)) : change;
  TimeChange(state, script, "diary", 1, records);
}
BENCHMARK_CAPTURE(BM_ProcessChange, RemoveFirst, std::string("remove-first"), false)
    ->Arg(100000)
    ->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessChange, RemoveLast, std::string("remove-last-"), false)
    ->Arg(100000)
    ->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessChange, RemoveThenUndo, std::string("remove-undo"), false)
    ->Arg(100000)
    ->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessChange, ClearThenUndo, std::string("clear-undo"), false)
    ->Arg(100000)
    ->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessChange, RemoveFirstWithRecords, std::string("remove-first"), true)
    ->Arg(100000)
    ->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessChange, EditFirstWithRecords, std::string("edit-first"), true)
    ->Arg(100000)
    ->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessChange, RemoveThenUndoWithRecords, std::string("remove-undo"), true)
    ->Arg(100000)
    ->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessChange, ClearThenUndoWithRecords, std::string("clear-undo"), true)
    ->Arg(100000)
    ->Apply(FiveRuns);

// `export` of a data directory to /dev/null: today's 100,000 lines, one past day of 100,000,
// and 10,000 past days of three lines, as CSV and as JSON.
void BM_ProcessExport(benchmark::State& state, int lines, int pastDays, int longLines,
                      const char* format) {
  Log::SetSink(nullptr);
  const auto& data = Fixtures::Get().DataWith(lines, pastDays, longLines);
  TimeRuns(state, {"export", "--data-dir", data.string(), "--format", format, "-"});
}
BENCHMARK_CAPTURE(BM_ProcessExport, Today100000, 100000, 0, 0, "csv")->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessExport, Archived100000, 0, 1, 100000, "csv")->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessExport, Days10000Csv, 0, 10000, 0, "csv")->Apply(FiveRuns);
BENCHMARK_CAPTURE(BM_ProcessExport, Days10000Json, 0, 10000, 0, "json")->Apply(FiveRuns);

}  // namespace

BENCHMARK_MAIN();

// The whole program as a user starts it, timed from outside: each run starts the real
// protein-diary on a play script and waits for it to end, with 0, 10,000 and 100,000 stored
// lines. Start-up is the run of a script of one frame; adding a line and clearing the day
// are the difference between a run that does it and one that only opens the same screen,
// each on a fresh copy of the data. Every row reports the runs' peak resident size, which
// cannot read below this program's own (about 10 MiB).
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
#include <string>

#include "app/app_store_schema.h"
#include "bench_folder.h"
#include "long_day.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

constexpr int kAdded = 100;  // lines added per run, so a run's own start-up is spread thin

std::filesystem::path Program() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "protein-diary";
}

struct Run {
  double seconds = 0;
  long peakKib = 0;
  bool ok = false;
};

// Starts the program on `script` with `data` and waits for it.
Run RunProgram(const std::filesystem::path& data, const std::filesystem::path& script) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    const std::string program = Program().string();
    execl(program.c_str(), program.c_str(), "play", "--data-dir", data.c_str(), script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  Run run;
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKib = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return run;
}

// The data directories and scripts, made once and removed when the program ends.
class Fixtures {
 public:
  static Fixtures& Get() {
    static Fixtures fixtures;
    return fixtures;
  }

  // A data directory whose store holds `lines` diary lines, written once through the app's
  // own store, and opened once by the program so that its first-run work is done.
  const std::filesystem::path& DataWith(int lines) {
    auto& dir = data_[lines];
    if (dir.empty()) {
      dir = folder_.Path() / ("data" + std::to_string(lines));
      std::filesystem::create_directories(dir);
      // Written by a child of its own: a run's peak size counts the memory of the process it
      // was started from, so this one stays small.
      const pid_t writer = fork();
      if (writer == 0) {
        auto store = SqlitePreferenceStore::Open(dir / "prefs.sqlite3", AppStoreSchema());
        WriteLongDay(*store, lines);
        _exit(store->Commit() ? 0 : 1);
      }
      waitpid(writer, nullptr, 0);
      RunProgram(dir, Script("start"));
    }
    return dir;
  }
  // A fresh copy of DataWith(lines), for a run that changes what it finds.
  std::filesystem::path CopyOf(int lines) {
    const auto copy = folder_.Path() / "copy";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(DataWith(lines), copy, std::filesystem::copy_options::recursive);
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
      }
    }
    return path;
  }

 private:
  BenchFolder folder_;
  std::map<int, std::filesystem::path> data_;
};

void Report(benchmark::State& state, long peakKib) {
  state.counters["peak_rss_bytes"] = static_cast<double>(peakKib) * 1024.0;
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  Log::SetSink(nullptr);
  Fixtures& fixtures = Fixtures::Get();
  const auto& data = fixtures.DataWith(static_cast<int>(state.range(0)));
  const auto script = fixtures.Script("start");
  long peak = 0;
  for (auto _ : state) {
    const Run run = RunProgram(data, script);
    if (!run.ok) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakKib);
  }
  Report(state, peak);
}
// A fixed number of runs each: the timer here is the runs' own time, so the library would
// otherwise run them for as long as it takes their time alone to add up.
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One scripted change, timed as the difference between a run that makes it and one that
// only opens the screen it is made from.
void TimeChange(benchmark::State& state, const std::string& change, const std::string& base,
                double per) {
  Log::SetSink(nullptr);
  Fixtures& fixtures = Fixtures::Get();
  const int lines = static_cast<int>(state.range(0));
  const auto changing = fixtures.Script(change);
  const auto baseline = fixtures.Script(base);
  long peak = 0;
  for (auto _ : state) {
    // Each run on its own copy, made outside the timed runs.
    const Run with = RunProgram(fixtures.CopyOf(lines), changing);
    const Run without = RunProgram(fixtures.CopyOf(lines), baseline);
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
  TimeChange(state, "add", "start", kAdded);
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
BENCHMARK(BM_ProcessClearDay)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

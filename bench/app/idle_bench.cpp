// The window app at rest, as a whole process: a child process starts the app with its real
// window (under the display it is given, a virtual one in ./dev bench), opens a screen with
// the app's own buttons, lets it settle for a second and then counts the CPU time the whole
// process (every thread) takes over ten seconds in which nothing moves. Each row's time is
// that CPU time, so its ratio to the ten seconds is the share of one core. Without a display
// the rows are skipped.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_runtime.h"
#include "app/app_scenes.h"
#include "app/app_store_schema.h"
#include "app/app_values.h"
#include "app/window_app.h"
#include "bench_folder.h"
#include "long_day.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/ui/button.h"

namespace {

constexpr double kSettle = 1.0;     // seconds after the window opens, before counting
constexpr double kMeasured = 10.0;  // seconds counted

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool Press(Engine& engine, const std::string& operation) {
  for (Button* button : engine.FindComponents<Button>(Build::Waiting)) {
    if (button->Operation() == operation && button->GetGameObject().IsShown()) {
      button->Press();
      engine.RunFrame(Engine::kFixedStep);
      return true;
    }
  }
  return false;
}

// In the child: the app on `data`, the buttons pressed, the window run; writes the CPU
// seconds of the counted span to `out`.
[[noreturn]] void RunChild(const std::filesystem::path& data,
                           const std::vector<std::string>& presses, int out) {
  AppOptions options;
  options.dataDirectory = data.string();
  options.locale = "en";
  options.executableDirectory = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::string error;
  auto app = AppRuntime::Create(options, &error);
  if (!app) {
    _exit(1);
  }
  RegisterAppScenes(app->GetEngine().Scenes(), app->Settings(), app->Tables());
  RegisterAppValues(app->Values(), app->GetEngine());
  app->Start(kStartScene);
  Engine& engine = app->GetEngine();
  engine.RunFrame(Engine::kFixedStep);
  for (const std::string& operation : presses) {
    if (!Press(engine, operation)) {
      _exit(3);
    }
  }
  double spent = -1;
  std::thread counter([&spent] {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettle));
    const double start = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasured));
    spent = ProcessCpuSeconds() - start;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int status = RunWindowApp(engine, &app->Ads());
  counter.join();
  if (status != 0 || spent < 0 || write(out, &spent, sizeof spent) != sizeof spent) {
    _exit(2);
  }
  app.reset();
  _exit(0);
}

void BM_IdleWindow(benchmark::State& state, int lines, std::vector<std::string> presses) {
  Log::SetSink(nullptr);
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  BenchFolder folder;
  {
    auto store = SqlitePreferenceStore::Open(folder.File(), AppStoreSchema());
    WriteLongDay(*store, lines);
    store->Commit();
  }
  for (auto _ : state) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const pid_t child = fork();
    if (child == 0) {
      ::close(pipe[0]);
      RunChild(folder.Path(), presses, pipe[1]);
    }
    ::close(pipe[1]);
    double spent = -1;
    const bool read = ::read(pipe[0], &spent, sizeof spent) == sizeof spent;
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the window app did not run");
      break;
    }
    state.SetIterationTime(spent);
    state.counters["core_percent"] = 100.0 * spent / kMeasured;
  }
}

void OneRun(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_IdleWindow, MainPanel, 0, {})->Apply(OneRun);
BENCHMARK_CAPTURE(BM_IdleWindow, Diary100, 100, {"DailyProteins"})->Apply(OneRun);
BENCHMARK_CAPTURE(BM_IdleWindow, FoodCategories, 100, {"FoodSelection"})->Apply(OneRun);
// A food panel puts the focus in its field, whose caret blinks: two pictures a second.
BENCHMARK_CAPTURE(BM_IdleWindow, FoodPanelCaret, 100, {"FoodSelection", "CanvasMeat", "CanvasPork"})
    ->Apply(OneRun);

}  // namespace

BENCHMARK_MAIN();

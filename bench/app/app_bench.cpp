// The whole app, headless, as the program starts it: start-up to the end of the first frame
// with 0 to 100,000 stored lines, one frame with the diary shown and its list scrolled to the
// middle, adding a line (from the converter to the commit of its tick) and opening the diary
// panel (the frame that shows it, drawn offscreen where the build has a renderer), each with
// the process's peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_folder.h"
#include "diary/calculator.h"
#include "headless_app.h"
#include "long_day.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/ui/input_field.h"
#if PD_BENCH_DRAWS
#include "offscreen.h"
#endif

namespace {

// A data directory whose store holds `lines` diary lines, made once per size and removed
// when the program ends.
std::filesystem::path DataDirectoryWith(int lines) {
  static std::map<int, std::unique_ptr<BenchFolder>> folders;
  auto& folder = folders[lines];
  if (!folder) {
    folder = std::make_unique<BenchFolder>();
    auto store = SqlitePreferenceStore::Open(folder->File());
    WriteLongDay(*store, lines);
    store->Commit();
  }
  return folder->Path();
}

// The process's peak resident size so far. Every benchmark here reports it (the table needs
// the same counters in every row); read it on the 10,000-line rows.
void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_bytes"] = static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void BM_AppStartToFirstFrame(benchmark::State& state) {
  Log::SetSink(nullptr);
  const auto dir = DataDirectoryWith(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto app = StartHeadlessApp(dir);
    if (!app) {
      state.SkipWithError("the app did not start");
      break;
    }
    benchmark::DoNotOptimize(app.get());
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_AppStartToFirstFrame)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_HeadlessDiaryFrame(benchmark::State& state) {
  Log::SetSink(nullptr);
  auto app = StartHeadlessApp(DataDirectoryWith(static_cast<int>(state.range(0))));
  if (!app) {
    state.SkipWithError("the app did not start");
    return;
  }
  ShowDiaryAtItsMiddle(app->GetEngine());
  for (auto _ : state) {
    app->GetEngine().RunFrame(Engine::kFixedStep);
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_HeadlessDiaryFrame)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The app started on the benchmark's number of stored lines, with its diary controller; no
// controller (and the benchmark skipped) when it did not start.
struct RunningDiary {
  std::unique_ptr<AppRuntime> app;
  calculator* diary = nullptr;
};

RunningDiary StartDiary(benchmark::State& state) {
  Log::SetSink(nullptr);
  RunningDiary running;
  running.app = StartHeadlessApp(DataDirectoryWith(static_cast<int>(state.range(0))));
  if (running.app) {
    auto found = running.app->GetEngine().FindComponents<calculator>();
    running.diary = found.empty() ? nullptr : found.front();
  }
  if (!running.diary) {
    state.SkipWithError("the app did not start");
  }
  return running;
}

// One line a round, from the pork panel as a user adds it: converter, the tick, the commit.
void BM_AppAddLine(benchmark::State& state) {
  auto [app, diary] = StartDiary(state);
  if (!diary) {
    return;
  }
  Engine& engine = app->GetEngine();
  InputField* field = engine.Find("porkinputField", Build::Waiting)->GetComponent<InputField>();
  for (auto _ : state) {
    diary->canvasPork->SetActive(true);
    field->SetText("150");
    diary->CanvasPorkgr();
    engine.RunFrame(Engine::kFixedStep);
    diary->back();
  }
  ReportPeakMemory(state);
}
// A fixed number of lines per size, so the list grows by the same amount at every size.
BENCHMARK(BM_AppAddLine)->Arg(0)->Arg(10000)->Iterations(200)->Unit(benchmark::kMicrosecond);

// From the main panel to the diary panel on screen, and back.
void BM_AppOpenDiary(benchmark::State& state) {
  auto [app, diary] = StartDiary(state);
  if (!diary) {
    return;
  }
  Engine& engine = app->GetEngine();
#if PD_BENCH_DRAWS
  Offscreen offscreen;
#endif
  for (auto _ : state) {
    diary->DailyProteins();
    engine.RunFrame(Engine::kFixedStep);
#if PD_BENCH_DRAWS
    offscreen.Draw(engine);
#endif
    diary->back();
    engine.RunFrame(Engine::kFixedStep);
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_AppOpenDiary)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The whole app, headless, as the program starts it: start-up to the end of the first frame
// with 0, 1,000 and 10,000 stored lines, one frame of the diary scene, and the peak resident
// size of a process that has opened a diary of 10,000 lines.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/app_runtime.h"
#include "app/app_scenes.h"
#include "app/app_values.h"
#include "bench_folder.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// A data directory whose store holds `lines` diary lines, made once per size and removed
// when the program ends.
std::filesystem::path DataDirectoryWith(int lines) {
  static std::map<int, std::unique_ptr<BenchFolder>> folders;
  auto& folder = folders[lines];
  if (!folder) {
    folder = std::make_unique<BenchFolder>();
    auto store = SqlitePreferenceStore::Open(folder->File());
    for (int i = 0; i < lines; ++i) {
      store->SetString("ListItems" + std::to_string(i), "150gr of Pork=40.5gr of proteins");
    }
    store->SetInt("Count", lines);
    store->SetFloat("NumberOfProteins", 40.5f * static_cast<float>(lines));
    store->Commit();
  }
  return folder->Path();
}

std::unique_ptr<AppRuntime> StartApp(const std::filesystem::path& dir) {
  AppOptions options;
  options.dataDirectory = dir.string();
  options.locale = "en";
  options.headless = true;
  options.executableDirectory = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::string error;
  auto app = AppRuntime::Create(options, &error);
  if (!app) {
    return nullptr;
  }
  RegisterAppScenes(app->GetEngine().Scenes(), app->Settings());
  RegisterAppValues(app->Values(), app->GetEngine());
  app->Start(kStartScene);
  app->GetEngine().RunFrame(Engine::kFixedStep);
  return app;
}

void BM_AppStartToFirstFrame(benchmark::State& state) {
  Log::SetSink(nullptr);
  const auto dir = DataDirectoryWith(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto app = StartApp(dir);
    if (!app) {
      state.SkipWithError("the app did not start");
      break;
    }
    benchmark::DoNotOptimize(app.get());
  }
}
BENCHMARK(BM_AppStartToFirstFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HeadlessDiaryFrame(benchmark::State& state) {
  Log::SetSink(nullptr);
  auto app = StartApp(DataDirectoryWith(static_cast<int>(state.range(0))));
  if (!app) {
    state.SkipWithError("the app did not start");
    return;
  }
  for (auto _ : state) {
    app->GetEngine().RunFrame(Engine::kFixedStep);
  }
}
BENCHMARK(BM_HeadlessDiaryFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PeakMemoryWith10000Lines(benchmark::State& state) {
  Log::SetSink(nullptr);
  auto app = StartApp(DataDirectoryWith(10000));
  for (auto _ : state) {
    app->GetEngine().RunFrame(Engine::kFixedStep);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_bytes"] = static_cast<double>(usage.ru_maxrss) * 1024.0;
}
BENCHMARK(BM_PeakMemoryWith10000Lines)->Iterations(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

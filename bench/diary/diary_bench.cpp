// The diary's cost as the day's list grows: start-up to the end of the first frame (opening
// the store, building the diary scene, restoring every stored line), and adding one line
// (converter, fixed tick, store commit), each with 0, 1,000 and 10,000 stored lines, on the
// real SQLite store. Compare the sizes with each other as ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_store_schema.h"
#include "app/diary_scene.h"
#include "bench_folder.h"
#include "diary/calculator.h"
#include "long_day.h"
#include "platform/ads/scripted_ads.h"
#include "platform/engine/engine.h"
#include "platform/l10n/memory_string_tables.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/memory_preference_store.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/ui/input_field.h"

namespace {

// A store holding `lines` diary lines, as a long day leaves it.
bool FillStore(const std::filesystem::path& file, int lines) {
  auto store = SqlitePreferenceStore::Open(file);
  if (!store) {
    return false;
  }
  WriteLongDay(*store, lines);
  return store->Commit();
}

// One running diary: the store, the headless services and the engine with the diary scene.
struct Diary {
  explicit Diary(const std::filesystem::path& file)
      : Diary(SqlitePreferenceStore::Open(file, AppStoreSchema())) {}
  explicit Diary(std::unique_ptr<PreferenceStore> store) : prefs(std::move(store)) {
    strings.Put("root", "UI", "String2", " DAILY PROTEINS:");
    Services& services = engine.GetServices();
    services.prefs = prefs.get();
    services.strings = &strings;
    services.numbers = &numbers;
    services.ads = &ads;
    engine.SetEndOfFrameHook([this] { prefs->Commit(); });
    engine.Scenes().Add("Diary", [this](Engine& e) { layout = BuildDiaryScene(e, {"u", "k"}); });
    engine.LoadSceneNow("Diary");
    engine.RunFrame(Engine::kFixedStep);
  }

  std::unique_ptr<PreferenceStore> prefs;
  MemoryStringTables strings;
  LocaleNumbers numbers{"en"};
  ScriptedAds ads;
  DiaryLayout layout;
  Engine engine;  // last, so it goes first
};

void Quiet() {
  Log::SetSink([](LogLevel, std::string_view) {});
}

void BM_StartUp(benchmark::State& state) {
  Quiet();
  BenchFolder folder;
  if (!folder.Prepare(state, FillStore)) {
    return;
  }
  for (auto _ : state) {
    Diary diary(folder.File());
    benchmark::DoNotOptimize(diary.layout.listItemFolder->ChildCount());
  }
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Adds lines to a running diary: the converter, the fixed tick that makes the entry, and the
// store's commit.
void AddLines(benchmark::State& state, Diary& diary) {
  calculator& c = *diary.layout.controller;
  InputField* field =
      diary.engine.Find("porkinputField", Build::Waiting)->GetComponent<InputField>();
  field->SetText("150");
  for (auto _ : state) {
    c.canvasPork->SetActive(true);
    c.CanvasPorkgr();
    diary.engine.RunFrame(Engine::kFixedStep);
    c.back();
  }
}

void BM_AddLine(benchmark::State& state) {
  Quiet();
  BenchFolder folder;
  if (!folder.Prepare(state, FillStore)) {
    return;
  }
  Diary diary(folder.File());
  AddLines(state, diary);
}
// A fixed number of lines per size, so the list grows by the same amount at every size.
BENCHMARK(BM_AddLine)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// The same with a store in memory: what the app does for a line, without the disk's sync.
void BM_AddLineWithoutSync(benchmark::State& state) {
  Quiet();
  auto store = std::make_unique<MemoryPreferenceStore>();
  WriteLongDay(*store, static_cast<int>(state.range(0)));
  Diary diary(std::move(store));
  AddLines(state, diary);
}
BENCHMARK(BM_AddLineWithoutSync)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

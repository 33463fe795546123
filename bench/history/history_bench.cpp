// The history panel with 10 to 10,000 past days, on the real store and drawn offscreen:
// opening it (the chart, today's progress, the averages and the streak, and the rows in sight
// are built) and scrolling its list one step a frame. Only what is in sight is built or drawn
// and only the dates shown are read, so 10,000 days should cost what 100 do; compare the
// sizes as ratios.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/diary_scene.h"
#include "app/history_layout.h"
#include "bench_folder.h"
#include "history/archive_tables.h"
#include "history/calendar_day.h"
#include "history/day_archive.h"
#include "history/history_panel.h"
#include "offscreen.h"
#include "platform/ads/scripted_ads.h"
#include "platform/clock/settable_wall_clock.h"
#include "platform/l10n/memory_string_tables.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/ui/scroll_view.h"

namespace {

constexpr LocalDateTime kToday{2026, 3, 1, 12, 0, 0};

// A store of `days` past days of three lines each, one a date up to the day before the clock's,
// every one at its target: the longest streak there can be, walked back to the first day.
bool FillStore(const std::filesystem::path& file, int days) {
  auto store = SqlitePreferenceStore::Open(file, ArchiveTables::Schema());
  std::string error;
  auto archive = store ? DayArchive::Open(*store, &error) : nullptr;
  if (!archive) {
    return false;
  }
  for (int i = 0; i < days; ++i) {
    DaySummary day;
    LocalDateTime date = CalendarDay::Midnight(CalendarDay::Of(kToday) - days + i);
    date.hour = 8;
    day.started = date;
    date.hour = 22;
    day.cleared = date;
    day.total = 110 + static_cast<float>(i % 50);
    day.target = 110;
    archive->Add(day, {{"150gr of Pork=40.5gr of proteins", 40.5f},
                       {"100gr of Chicken Eggs=13gr of proteins", 13.0f},
                       {"Shake=26.5gr of proteins", 26.5f}});
  }
  archive->RememberTarget({110, {2026, 3, 1, 9, 0, 0}});
  return store->Commit();
}

struct History {
  explicit History(const std::filesystem::path& file)
      : prefs(SqlitePreferenceStore::Open(file, ArchiveTables::Schema())) {
    std::string error;
    archive = DayArchive::Open(*prefs, &error);
    clock.Set(kToday);
    Services& services = engine.GetServices();
    services.prefs = prefs.get();
    services.strings = &strings;
    services.numbers = &numbers;
    services.ads = &ads;
    services.clock = &clock;
    engine.Scenes().Add("Diary", [this](Engine& e) {
      DiaryLayout diary = BuildDiaryScene(e, {"u", "k"});
      BuildHistoryLayout(e, diary, archive.get());
    });
    engine.LoadSceneNow("Diary");
    engine.RunFrame(Engine::kFixedStep);
    panel = engine.FindComponents<HistoryPanel>().front();
  }

  std::unique_ptr<SqlitePreferenceStore> prefs;
  std::unique_ptr<DayArchive> archive;
  SettableWallClock clock;
  MemoryStringTables strings;
  LocaleNumbers numbers{"en"};
  ScriptedAds ads;
  Engine engine;  // after the services it reaches, so it goes first
  HistoryPanel* panel = nullptr;
};

void Quiet() {
  Log::SetSink([](LogLevel, std::string_view) {});
}

void BM_HistoryOpen(benchmark::State& state) {
  Quiet();
  BenchFolder folder;
  if (!folder.Prepare(state, FillStore)) {
    return;
  }
  History history(folder.File());
  Offscreen offscreen;
  for (auto _ : state) {
    history.panel->History();
    history.engine.RunFrame(Engine::kFixedStep);
    offscreen.Draw(history.engine);
    history.panel->HistoryBack();
  }
}
BENCHMARK(BM_HistoryOpen)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One step of the list a frame, back to the top at its end.
void BM_HistoryScroll(benchmark::State& state) {
  Quiet();
  BenchFolder folder;
  if (!folder.Prepare(state, FillStore)) {
    return;
  }
  History history(folder.File());
  history.panel->History();
  history.engine.RunFrame(Engine::kFixedStep);
  ScrollView* view = history.engine.Find("historyList")->GetComponent<ScrollView>();
  Offscreen offscreen;
  for (auto _ : state) {
    view->ScrollBy(-13);
    if (view->GetGameObject().LocalPosition().y < -view->ContentHeight() + 200) {
      view->GetGameObject().SetLocalPosition({0, 0, 0});
    }
    history.engine.RunFrame(Engine::kFixedStep);
    offscreen.Draw(history.engine);
  }
}
BENCHMARK(BM_HistoryScroll)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// One offscreen frame of a diary of 10,000 lines against an empty frame, and the app's own
// diary screen with 0 and 100,000 stored lines scrolled to the middle: drawing must cost what
// is on screen, not what is in the list; and the main panel's frame with and without the
// target's progress. Compare the ratios, not the absolute times.
#include <benchmark/benchmark.h>

#include <string>

#include "app/app_tables.h"
#include "bench_folder.h"
#include "diary/calculator.h"
#include "headless_app.h"
#include "history/day_archive.h"
#include "long_day.h"
#include "offscreen.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"

namespace {

constexpr int kLines = 10000;

GameObject* Make(Engine& engine, GameObject* parent, const std::string& name, float x, float y,
                 float width, float height) {
  GameObject* object = engine.CreateObject(name, parent);
  object->SetLocalPosition({x, y, 0});
  object->SetSize(width, height);
  return object;
}

// The diary panel: a title, the total, and the list of lines, each a card with its text.
ScrollView* BuildDiary(Engine& engine) {
  GameObject* panel = Make(engine, nullptr, "canvasCalc", 0, 0, 360, 640);
  panel->AddComponent<Panel>();
  auto* total = Make(engine, panel, "Chickenproteins", 16, 64, 328, 40)->AddComponent<Label>();
  total->SetText(" DAILY PROTEINS:405000");
  total->fontSize = 20;
  total->bold = true;
  GameObject* viewport = Make(engine, panel, "viewport", 16, 112, 328, 448);
  GameObject* list = Make(engine, viewport, "listItemFolder", 0, 0, 328, 0);
  auto* view = list->AddComponent<ScrollView>();
  for (int i = 0; i < kLines; ++i) {
    GameObject* line = Make(engine, list, "listItem", 0, 0, 0, 0);
    line->AddComponent<Panel>()->background = {0xFF, 0xFF, 0xFF, 0xFF};
    line->AddComponent<Label>()->SetText("150gr of Pork=40.5gr of proteins #" + std::to_string(i));
  }
  view->LayoutChildren();
  return view;
}

void BM_DrawEmpty(benchmark::State& state) {
  Engine engine;
  Offscreen offscreen;
  for (auto _ : state) {
    offscreen.Draw(engine);
  }
}
BENCHMARK(BM_DrawEmpty)->Unit(benchmark::kMicrosecond);

void DrawDiaryAt(benchmark::State& state, int firstLine) {
  Engine engine;
  ScrollView* view = BuildDiary(engine);
  view->ScrollBy(-static_cast<float>(firstLine) * view->Pitch());
  Offscreen offscreen;
  for (auto _ : state) {
    offscreen.Draw(engine);
  }
}

void BM_DrawDiary10000(benchmark::State& state) {
  DrawDiaryAt(state, 0);
}
BENCHMARK(BM_DrawDiary10000)->Unit(benchmark::kMicrosecond);

void BM_DrawDiary10000Middle(benchmark::State& state) {
  DrawDiaryAt(state, kLines / 2);
}
BENCHMARK(BM_DrawDiary10000Middle)->Unit(benchmark::kMicrosecond);

// Scrolling a few pixels every frame, so new lines keep arriving in the text cache.
void BM_DrawDiary10000Scrolling(benchmark::State& state) {
  Engine engine;
  ScrollView* view = BuildDiary(engine);
  Offscreen offscreen;
  for (auto _ : state) {
    view->ScrollBy(-7);
    if (view->GetGameObject().LocalPosition().y < -view->ContentHeight() + 448) {
      view->GetGameObject().SetLocalPosition({0, 0, 0});
    }
    offscreen.Draw(engine);
  }
}
BENCHMARK(BM_DrawDiary10000Scrolling)->Unit(benchmark::kMicrosecond);

// The app as the program starts it, on a store of `lines` lines, with the diary shown and its
// list scrolled to the middle.
std::unique_ptr<AppRuntime> AppDiaryAt(BenchFolder& folder, int lines) {
  {
    auto store = SqlitePreferenceStore::Open(folder.File());
    WriteLongDay(*store, lines);
    store->Commit();
  }
  auto app = StartHeadlessApp(folder.Path());
  if (app) {
    ShowDiaryAtItsMiddle(app->GetEngine());
  }
  return app;
}

void BM_DrawAppDiary(benchmark::State& state) {
  Log::SetSink(nullptr);
  BenchFolder folder;
  auto app = AppDiaryAt(folder, static_cast<int>(state.range(0)));
  if (!app) {
    state.SkipWithError("the app did not start");
    return;
  }
  Offscreen offscreen;
  offscreen.SetPlain(state.range(1) != 0);
  for (auto _ : state) {
    offscreen.Draw(app->GetEngine());
  }
}
// Empty, a screenful (what 100,000 lines show at once) and 100,000 lines; then empty and
// 100,000 drawn the plain way, which gives the same pixels with every shape drawn in full.
BENCHMARK(BM_DrawAppDiary)
    ->Args({0, 0})
    ->Args({12, 0})
    ->Args({100000, 0})
    ->Args({0, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

// The main panel's frame (its components' per-frame calls, then drawing) with the target's
// progress under the ring and, for today's frame without it, with that label taken out:
// arg 0 without it, 1 with it; the second arg 1 changes the day's total every frame, so the
// ring's text and the progress are written again each time, 0 keeps it.
void BM_MainPanelFrame(benchmark::State& state) {
  Log::SetSink(nullptr);
  BenchFolder folder;
  auto app = AppDiaryAt(folder, 12);
  if (!app) {
    state.SkipWithError("the app did not start");
    return;
  }
  Engine& engine = app->GetEngine();
  app->Tables().archive->RememberTarget({136, {2026, 3, 1, 9, 0, 0}});
  for (Button* button : engine.FindComponents<Button>(Build::Waiting)) {
    if (button->Operation() == "back" && button->GetGameObject().IsShown()) {
      button->Press();
      break;
    }
  }
  if (state.range(0) == 0) {
    engine.Destroy(engine.Find("targetProgress"));
  }
  engine.RunFrame(Engine::kFixedStep);
  const bool changing = state.range(1) != 0;
  float total = 40.5f;
  Offscreen offscreen;
  for (auto _ : state) {
    if (changing) {
      total = total > 200 ? 40.5f : total + 1.25f;
      calculator::Ck1 = total;
    }
    engine.RunFrame(Engine::kFixedStep);
    offscreen.Draw(engine);
  }
}
BENCHMARK(BM_MainPanelFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

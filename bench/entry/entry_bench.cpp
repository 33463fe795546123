// The everyday entry in the whole app, headless, with a day of 10,000 lines (each with its
// protein and details, as the app keeps them): adding a line
// through its food panel (the converter, its tick and the store's commit), pressing a recent
// food, and saving an edit of a line; and the food chooser opened, and a search keystroke,
// with no own foods remembered and with 500. Compare the rows as the ratios run_all prints.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/app_store_schema.h"
#include "bench_folder.h"
#include "diary/food_memory.h"
#include "diary/line_protein_table.h"
#include "headless_app.h"
#include "long_day.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/ui/input_field.h"

namespace {

LineDetails Pork(int code = 3) {
  LineDetails food;
  food.food = code;
  food.amount = 150;
  food.unit = LineUnit::Grams;
  food.protein = 40.5f;
  return food;
}

// A data directory whose store holds `lines` diary lines and `ownFoods` own foods logged
// before, made once per size and removed when the program ends.
std::filesystem::path DataDirectoryWith(int lines, int ownFoods) {
  static std::map<std::pair<int, int>, std::unique_ptr<BenchFolder>> folders;
  auto& folder = folders[{lines, ownFoods}];
  if (!folder) {
    folder = std::make_unique<BenchFolder>();
    auto store = SqlitePreferenceStore::Open(folder->File(), AppStoreSchema());
    WriteLongDay(*store, lines);
    // As the app keeps them: each line's protein and details beside it.
    LineProteinTable table(*store);
    for (int i = 0; i < lines; ++i) {
      LineDetails details = Pork();
      details.added = *LocalDateTime::FromIso("2026-03-01T08:30");
      table.Put(static_cast<std::size_t>(i), "150gr of Pork=40.5gr of proteins",
                LineRecord{40.5f, details});
    }
    FoodMemory memory(*store);
    for (int i = 0; i < ownFoods; ++i) {
      LineDetails food;
      food.name = "Shake " + std::to_string(i);
      food.protein = 20;
      memory.Remember(food);
    }
    // Six catalogue foods logged last: the chooser shows the same rows whatever else is kept.
    for (int code = 1; code <= 6; ++code) {
      memory.Remember(Pork(code));
    }
    store->Commit();
  }
  return folder->Path();
}

// Presses the one shown button named, or bound to, `name`, with the waiting parts made as the
// play runner makes them for its lookups.
void Press(Engine& engine, const std::string& name) {
  for (Button* button : engine.FindComponents<Button>(Build::Waiting)) {
    const GameObject& object = button->GetGameObject();
    if ((object.Name() == name || button->Operation() == name) && object.IsShown() &&
        button->interactable) {
      button->Press();
      return;
    }
  }
}

void Frame(Engine& engine) {
  engine.RunFrame(Engine::kFixedStep);
}

// 150 g of pork through its panel, from the main panel; the diary shows after it.
void AddPorkThroughItsPanel(Engine& engine) {
  Press(engine, "FoodSelection");
  Press(engine, "CanvasMeat");
  Press(engine, "CanvasPork");
  Frame(engine);
  engine.Find("porkinputField", Build::Waiting)->GetComponent<InputField>()->SetTypedText("150");
  Press(engine, "CanvasPorkgr");
  Frame(engine);
}

std::unique_ptr<AppRuntime> Start(benchmark::State& state, int lines, int ownFoods) {
  Log::SetSink([](LogLevel, std::string_view) {});
  auto app = StartHeadlessApp(DataDirectoryWith(lines, ownFoods));
  if (!app) {
    state.SkipWithError("the app did not start");
  }
  return app;
}

void BM_AddLineThroughItsPanel(benchmark::State& state) {
  auto app = Start(state, static_cast<int>(state.range(0)), 0);
  if (!app) {
    return;
  }
  Engine& engine = app->GetEngine();
  for (auto _ : state) {
    state.PauseTiming();
    Press(engine, "FoodSelection");
    Press(engine, "CanvasMeat");
    Press(engine, "CanvasPork");
    Frame(engine);
    engine.Find("porkinputField", Build::Waiting)->GetComponent<InputField>()->SetTypedText("150");
    state.ResumeTiming();
    Press(engine, "CanvasPorkgr");
    Frame(engine);
    state.PauseTiming();
    Press(engine, "back");
    Frame(engine);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddLineThroughItsPanel)->Arg(10000)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_PressARecentFood(benchmark::State& state) {
  auto app = Start(state, static_cast<int>(state.range(0)), 0);
  if (!app) {
    return;
  }
  Engine& engine = app->GetEngine();
  AddPorkThroughItsPanel(engine);
  Press(engine, "back");
  Press(engine, "FoodSelection");
  Frame(engine);
  for (auto _ : state) {
    Press(engine, "RecentFood");
    Frame(engine);
  }
}
BENCHMARK(BM_PressARecentFood)->Arg(10000)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_SaveAnEdit(benchmark::State& state) {
  auto app = Start(state, static_cast<int>(state.range(0)), 0);
  if (!app) {
    return;
  }
  Engine& engine = app->GetEngine();
  AddPorkThroughItsPanel(engine);
  // The new line at the list's end in sight, with its edit button.
  GameObject* list = engine.Find("listItemFolder");
  list->GetComponent<ScrollView>()->ScrollBy(-1e9f);
  Frame(engine);
  int amount = 100;
  for (auto _ : state) {
    state.PauseTiming();
    Press(engine, "EditLine");
    Frame(engine);
    engine.Find("editLineField", Build::Waiting)
        ->GetComponent<InputField>()
        ->SetTypedText(std::to_string(amount++ % 2 == 0 ? 200 : 100));
    state.ResumeTiming();
    Press(engine, "EditLineSave");
    Frame(engine);
  }
}
BENCHMARK(BM_SaveAnEdit)->Arg(10000)->Iterations(100)->Unit(benchmark::kMicrosecond);

// Each opening after a recent food's amount changed, so the recent rows are made anew; the
// same six rows with as many own foods kept as the argument says.
void BM_OpenTheFoodChooser(benchmark::State& state) {
  auto app = Start(state, 0, static_cast<int>(state.range(0)));
  if (!app) {
    return;
  }
  Engine& engine = app->GetEngine();
  FoodMemory* memory = app->Tables().foods;
  LineDetails food = Pork();
  for (auto _ : state) {
    state.PauseTiming();
    food.amount = food.amount == 150.0f ? 100.0f : 150.0f;
    memory->Amend(food);
    Frame(engine);  // its commit
    state.ResumeTiming();
    Press(engine, "FoodSelection");
    Frame(engine);
    state.PauseTiming();
    Press(engine, "FirstScene");
    Frame(engine);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenTheFoodChooser)->Arg(0)->Arg(500)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A letter typed into the search and the frame that shows its results.
void BM_SearchKeystroke(benchmark::State& state) {
  auto app = Start(state, 0, static_cast<int>(state.range(0)));
  if (!app) {
    return;
  }
  Engine& engine = app->GetEngine();
  Press(engine, "FoodSelection");
  Frame(engine);
  auto* field = engine.Find("foodSearchField", Build::Waiting)->GetComponent<InputField>();
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    field->SetTypedText(longer ? "sh" : "s");
    Frame(engine);
  }
}
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(500)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

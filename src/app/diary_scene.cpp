#include "app/diary_scene.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/disk_full_notice.h"
#include "app/layout_kit.h"
#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/l10n/name_collator.h"
#include "platform/l10n/string_tables.h"
#include "platform/ui/empty_list_hint.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "texts/localization_text.h"

namespace {

constexpr float kBottomY = theme::kCanvasHeight - theme::kMargin - theme::kTouch;
constexpr float kFullWidth = theme::kCanvasWidth - 2 * theme::kMargin;
constexpr Rect kBottomButton{theme::kMargin, kBottomY, kFullWidth, theme::kTouch};
// Grids of two columns fit twenty foods above the bottom button.
constexpr float kTileHeight = theme::kSmallestTarget;
constexpr float kTilePitch = 50;
constexpr float kGridTop = 68;

struct Tile {
  std::string operation;
  std::string caption;
  ButtonStyle style = ButtonStyle::Tile;
};

// The language the screens are built in, for sorting their names.
std::string ScreenLanguage(Engine& engine) {
  const StringTables* strings = engine.GetServices().strings;
  return strings ? strings->SelectedLanguage() : "en";
}

class DiaryBuilder {
 public:
  DiaryBuilder(Engine& engine, calculator* controller)
      : engine_(engine), c_(controller), names_(ScreenLanguage(engine)) {}

  std::string Text(std::string_view key) { return ScreenText(engine_, key); }

  GameObject* Panel(const std::string& name, const std::string& title, bool shown = false) {
    GameObject* panel = layout::MakePanel(engine_, nullptr, name, shown);
    layout::MakeTitle(engine_, panel, title);
    return panel;
  }

  Button* Bound(GameObject* panel, const std::string& operation, Rect rect,
                const std::string& caption, ButtonStyle style = ButtonStyle::Primary) {
    return layout::MakeBoundButton(engine_, panel, c_, operation, rect, caption, style);
  }

  void Note(GameObject* panel, Rect rect, const std::string& text) {
    Label* note = layout::MakeLabel(engine_, panel, "note", rect, text, theme::kCaption);
    note->color = theme::kMutedText;
  }

  // Lays tiles out two to a row from `top`.
  void Grid(GameObject* panel, float top, const std::vector<Tile>& tiles,
            float height = kTileHeight, float pitch = kTilePitch) {
    const float width = (kFullWidth - theme::kGap) / 2;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      const float x = theme::kMargin + static_cast<float>(i % 2) * (width + theme::kGap);
      const float y = top + static_cast<float>(i / 2) * pitch;
      Bound(panel, tiles[i].operation, {x, y, width, height}, tiles[i].caption, tiles[i].style);
    }
  }

  // Tiles in the order of their captions in the user's language.
  std::vector<Tile> ByName(std::vector<Tile> tiles) const {
    std::stable_sort(tiles.begin(), tiles.end(), [this](const Tile& a, const Tile& b) {
      return names_.Less(a.caption, b.caption);
    });
    return tiles;
  }

  // The example in an amount field: the same for every food of a unit, so formatted once.
  const std::string& ExampleAmount(bool millilitres) {
    std::string& text = millilitres ? exampleMillilitres_ : exampleGrams_;
    if (text.empty()) {
      text = ScreenText(engine_, "exampleNumber", millilitres ? 250 : 150);
    }
    return text;
  }

  void BackToCategories(GameObject* panel) {
    Bound(panel, "Back", kBottomButton, Text("backToCategories"), ButtonStyle::Secondary);
  }

  Engine& engine_;
  calculator* c_;
  NameCollator names_;
  std::string exampleGrams_;
  std::string exampleMillilitres_;
};

// Category and sub-category titles are keyed by their English title: "categoryMeat".
std::string CategoryTitle(DiaryBuilder& b, const char* englishTitle) {
  return b.Text(std::string("category") + englishTitle);
}

std::string FoodName(DiaryBuilder& b, const FoodEntry& food) {
  return b.Text("food" + std::to_string(food.code));
}

GameObject* BuildMainPanel(DiaryBuilder& b) {
  GameObject* panel = b.Panel("firstCanvas", b.Text("appTitle"), true);
  b.Bound(panel, "DailyProteins", areas::kMainDiaryButton, b.Text("todaysDiary"));
  b.Bound(panel, "FoodSelection", areas::kMainAddFoodButton, b.Text("addFood"));
  b.Bound(panel, "Quit", areas::kMainQuitButton, b.Text("quit"), ButtonStyle::Secondary);
  Label* diskFull = layout::MakeLabel(b.engine_, panel, "diskFullNotice", areas::kMainNotice, "",
                                      theme::kCaption);
  diskFull->color = theme::kDanger;
  auto* notice = diskFull->GetGameObject().AddComponent<DiskFullNotice>();
  notice->label = diskFull;
  notice->notice = b.Text("diskFull");
  return panel;
}

GameObject* BuildDiaryPanel(DiaryBuilder& b, GameObject** folderOut) {
  Engine& engine = b.engine_;
  GameObject* panel = b.Panel("canvasCalc", b.Text("todaysDiary"));
  // The total sits on a card of its own, its text padded like the lines below it.
  GameObject* totalCard =
      layout::MakeObject(engine, panel, "totalCard", {theme::kMargin, 60, kFullWidth, 44});
  Image* totalBackground = totalCard->AddComponent<Image>();
  totalBackground->shape = ImageShape::RoundedRectangle;
  totalBackground->color = theme::kSurface;
  Label* total =
      layout::MakeLabel(engine, panel, "Chickenproteins",
                        {theme::kMargin + 12, 64, kFullWidth - 24, 36}, "", theme::kSubtitle);
  total->bold = true;
  total->color = theme::kAccent;
  // The day's total must stay readable whole, whatever the caption's length in a language.
  total->wrap = false;
  total->minFontSize = theme::kCaption;
  b.c_->Chickenproteins = total;

  constexpr float kListTop = 108;
  const Rect viewportRect{theme::kMargin, kListTop, kFullWidth, kBottomY - theme::kGap - kListTop};
  GameObject* viewport = layout::MakeObject(engine, panel, "listViewport", viewportRect);
  GameObject* folder = layout::MakeObject(engine, viewport, "listItemFolder",
                                          {0, 0, kFullWidth, viewportRect.height});
  ScrollView* scroll = folder->AddComponent<ScrollView>();
  scroll->itemHeight = theme::kTouch;
  b.c_->listItemFolder = folder;
  *folderOut = folder;
  // An empty day says how to add its first line.
  Label* emptyHint = layout::MakeLabel(engine, panel, "emptyDiaryHint",
                                       {theme::kMargin + 12, kListTop + 16, kFullWidth - 24, 96},
                                       "", theme::kBody, TextAlign::Center);
  emptyHint->color = theme::kMutedText;
  auto* hint = emptyHint->GetGameObject().AddComponent<EmptyListHint>();
  hint->list = folder;
  hint->label = emptyHint;
  hint->hint = b.Text("emptyDiary");

  // The entry template sits in a hidden holder, so it is never drawn but its clones, which
  // copy its own active flag, show under the list container.
  GameObject* holder = layout::MakeObject(engine, panel, "entryTemplates", {0, 0, 0, 0});
  holder->SetActive(false);
  GameObject* entry = layout::MakeObject(engine, holder, "listItem", {0, 0, kFullWidth, 48});
  Image* card = entry->AddComponent<Image>();
  card->shape = ImageShape::RoundedRectangle;
  card->color = theme::kSurface;
  Label* line =
      layout::MakeLabel(engine, entry, "nameText", {12, 0, kFullWidth - 24, 48}, "", theme::kBody);
  auto* localized = entry->AddComponent<localizationText>();
  localized->text = line;
  b.c_->listItem = entry;

  const float half = (kFullWidth - theme::kGap) / 2;
  b.Bound(panel, "back", {theme::kMargin, kBottomY, half, theme::kTouch}, b.Text("back"),
          ButtonStyle::Secondary);
  b.Bound(panel, "allmhden", {theme::kMargin + half + theme::kGap, kBottomY, half, theme::kTouch},
          b.Text("clearDay"), ButtonStyle::Danger);
  return panel;
}

GameObject* BuildChooser(DiaryBuilder& b) {
  GameObject* panel = b.Panel("canvasFoodCategories", b.Text("foodCategories"));
  std::vector<Tile> tiles;
  for (const CategoryEntry& category : Catalogue::Categories()) {
    tiles.push_back({category.opener, CategoryTitle(b, category.title)});
  }
  tiles.push_back({"CanvasAddYourFood", b.Text("ownFood")});
  b.Grid(panel, areas::kCategoryTiles.y, tiles, kTileHeight, kTileHeight + 4);
  b.Bound(panel, "FirstScene", areas::kCategoriesBackButton, b.Text("back"), ButtonStyle::Secondary)
      ->goesBack = true;
  return panel;
}

// The foods each opener opens, in the openers' order, found once: the tables never change.
const std::vector<std::vector<const FoodEntry*>>& FoodsOpened() {
  static const std::vector<std::vector<const FoodEntry*>> opened = [] {
    std::vector<std::vector<const FoodEntry*>> result;
    for (const FoodOpenerEntry& opener : Catalogue::FoodOpeners()) {
      std::vector<const FoodEntry*>& foods = result.emplace_back();
      for (const FoodEntry& food : Catalogue::Foods()) {
        if (std::string_view(food.panelName) == opener.panelName) {
          foods.push_back(&food);
        }
      }
    }
    return result;
  }();
  return opened;
}

// The foods whose parent is `parentName`, as tiles.
std::vector<Tile> FoodTiles(DiaryBuilder& b, const std::string& parentName) {
  std::vector<Tile> tiles;
  const std::span<const FoodOpenerEntry> openers = Catalogue::FoodOpeners();
  for (std::size_t i = 0; i < openers.size(); ++i) {
    const std::string_view name = openers[i].name;
    if (openers[i].parentName != parentName || name == "chickenButton" || name == "beefButton") {
      continue;
    }
    for (const FoodEntry* food : FoodsOpened()[i]) {
      tiles.push_back({std::string(name), FoodName(b, *food)});
    }
  }
  return tiles;
}

void BuildCategoryPanel(DiaryBuilder& b, const CategoryEntry& category) {
  GameObject* panel = b.Panel(category.panelName, CategoryTitle(b, category.title));
  std::vector<Tile> tiles;
  for (const SubCategoryEntry& sub : Catalogue::SubCategories()) {
    const PanelEntry* parent = nullptr;
    for (const PanelEntry& entry : Catalogue::Panels()) {
      if (entry.field == sub.parent) {
        parent = &entry;
      }
    }
    if (parent && std::string(parent->name) == category.panelName) {
      tiles.push_back({sub.opener, CategoryTitle(b, sub.title)});
    }
  }
  float top = kGridTop;
  if (category.code == 1) {
    // Chicken and beef, the usual choices, also have openers of their own on top.
    b.Note(panel, {theme::kMargin, 64, kFullWidth, 20}, b.Text("popular"));
    b.Grid(panel, 86,
           {{"chickenButton", b.Text("chicken"), ButtonStyle::Primary},
            {"beefButton", b.Text("beef"), ButtonStyle::Primary}});
    b.Note(panel, {theme::kMargin, 136, kFullWidth, 20}, b.Text("allMeats"));
    top = 158;
  }
  // Sub-categories first, then the foods, each in the order of their names.
  tiles = b.ByName(std::move(tiles));
  for (Tile& tile : b.ByName(FoodTiles(b, category.panelName))) {
    tiles.push_back(std::move(tile));
  }
  b.Grid(panel, top, tiles);
  b.BackToCategories(panel);
  b.c_->*category.panel = panel;
}

void BuildSubCategoryPanel(DiaryBuilder& b, const SubCategoryEntry& sub) {
  GameObject* panel = b.Panel(sub.panelName, CategoryTitle(b, sub.title));
  b.Grid(panel, kGridTop, b.ByName(FoodTiles(b, sub.panelName)));
  b.BackToCategories(panel);
  b.c_->*sub.panel = panel;
}

void BuildFoodPanel(DiaryBuilder& b, const FoodEntry& food) {
  Engine& engine = b.engine_;
  GameObject* panel = b.Panel(food.panelName, FoodName(b, food));
  const bool millilitres = food.unit == FoodUnit::Millilitres;
  b.Note(panel, {theme::kMargin, 72, kFullWidth, 20},
         b.Text(millilitres ? "amountInMillilitres" : "amountInGrams"));
  InputField* field = layout::MakeInput(engine, panel, food.inputName,
                                        {theme::kMargin, 96, kFullWidth, theme::kTouch},
                                        b.ExampleAmount(millilitres), InputKind::Number);
  field->confirm = b.Bound(panel, food.converterName,
                           {theme::kMargin, 96 + theme::kTouch + 16, kFullWidth, theme::kTouch},
                           b.Text("addToDiary"));
  b.BackToCategories(panel);
  b.c_->*food.panel = panel;
  b.c_->*food.input = field;
}

void BuildOwnFoodPanel(DiaryBuilder& b) {
  Engine& engine = b.engine_;
  GameObject* panel = b.Panel("canvasAddYourFood", b.Text("ownFood"));
  b.Note(panel, {theme::kMargin, 72, kFullWidth, 20}, b.Text("ownFoodName"));
  InputField* name = layout::MakeInput(engine, panel, "YourFoodinputField",
                                       {theme::kMargin, 96, kFullWidth, theme::kTouch},
                                       b.Text("ownFoodExample"), InputKind::Text);
  b.Note(panel, {theme::kMargin, 156, kFullWidth, 20}, b.Text("proteinInGrams"));
  InputField* protein = layout::MakeInput(
      engine, panel, "YourProteinsinputField", {theme::kMargin, 180, kFullWidth, theme::kTouch},
      ScreenText(engine, "exampleNumber", 20), InputKind::Number);
  protein->confirm = b.Bound(panel, "CanvasAddYourFoodGr",
                             {theme::kMargin, 180 + theme::kTouch + 16, kFullWidth, theme::kTouch},
                             b.Text("addToDiary"));
  b.BackToCategories(panel);
  b.c_->canvasAddYourFood = panel;
  b.c_->*Catalogue::OwnFoodNameField() = name;
  b.c_->*Catalogue::OwnFoodProteinField() = protein;
}

}  // namespace

DiaryLayout BuildDiaryScene(Engine& engine, const AppSettings& settings) {
  GameObject* host = engine.CreateObject("diaryController");
  auto* controller = host->AddComponent<calculator>();
  controller->_adUnitId = settings.adUnitId;
  controller->adKeyword = settings.adKeyword;
  DiaryBuilder b(engine, controller);

  DiaryLayout result;
  result.controller = controller;
  result.firstCanvas = BuildMainPanel(b);
  controller->firstCanvas = result.firstCanvas;
  result.canvasCalc = BuildDiaryPanel(b, &result.listItemFolder);
  controller->canvasCalc = result.canvasCalc;
  result.canvasFoodCategories = BuildChooser(b);
  controller->canvasFoodCategories = result.canvasFoodCategories;
  for (const CategoryEntry& category : Catalogue::Categories()) {
    BuildCategoryPanel(b, category);
  }
  for (const SubCategoryEntry& sub : Catalogue::SubCategories()) {
    BuildSubCategoryPanel(b, sub);
  }
  for (const FoodEntry& food : Catalogue::Foods()) {
    BuildFoodPanel(b, food);
  }
  BuildOwnFoodPanel(b);
  return result;
}

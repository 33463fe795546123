/*
 * Builds the diary scene's panels and wires them to one `calculator`. The controller is made
 * first, because the DiaryBuilder handed to each step binds buttons to it. The main, diary,
 * chooser and own-food panels are filled at once, while a food's panel starts hidden with a
 * FoodPanelParts that fills it later from a kit all the foods share. What later layout steps need
 * goes out in the DiaryLayout; what the diary works with goes into the controller's fields.
 */
#include "app/diary_scene.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/category_panels.h"
#include "app/diary_builder.h"
#include "app/food_panel_parts.h"
#include "app/layout_kit.h"
#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/store_notice.h"
#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/ui/empty_list_hint.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "texts/localization_text.h"

namespace {

constexpr float kFullWidth = PanelMaker::kFullWidth;
constexpr float kBottomY = PanelMaker::kBottomY;
constexpr float kTileHeight = PanelMaker::kTileHeight;
using Tile = PanelMaker::Tile;

// `true` shows this panel from the start, where the builder's default is hidden.
GameObject* BuildMainPanel(DiaryBuilder& b) {
  GameObject* panel = b.Panel("firstCanvas", b.Text("appTitle"), true);
  b.Bound(panel, "DailyProteins", areas::kMainDiaryButton, b.Text("todaysDiary"));
  b.Bound(panel, "FoodSelection", areas::kMainAddFoodButton, b.Text("addFood"));
  b.Bound(panel, "Quit", areas::kMainQuitButton, b.Text("quit"), ButtonStyle::Secondary);
  // In one place: a store is either out of space or failing for another reason.
  const auto addNotice = [&](const char* name, StoreNotice::Trouble trouble, const char* text) {
    // The label starts empty: the wording goes to the StoreNotice, together with the label and the
    // trouble it stands for.
    Label* label =
        layout::MakeLabel(b.engine_, panel, name, areas::kMainNotice, "", theme::kCaption);
    label->color = theme::kDanger;
    auto* notice = label->GetGameObject().AddComponent<StoreNotice>();
    notice->label = label;
    notice->trouble = trouble;
    notice->notice = b.Text(text);
  };
  addNotice("diskFullNotice", StoreNotice::Trouble::NoSpace, "diskFull");
  addNotice("saveFailedNotice", StoreNotice::Trouble::SaveFails, "saveFailed");
  return panel;
}

// Besides returning the panel, this sets `diaryDate` and `listItemFolder` in the result, and the
// total, the list and the entry template on the controller. The caller stores the panel itself in
// both.
GameObject* BuildDiaryPanel(DiaryBuilder& b, DiaryLayout& result) {
  Engine& engine = b.engine_;
  GameObject* panel = b.Panel("canvasCalc", b.Text("todaysDiary"));
  // The title stands a little higher than on other panels, to make room for the day's date.
  if (GameObject* title = panel->FindChild("title")) {
    // Panel() hands back only the panel, so its title is found by name and moved afterwards.
    title->SetLocalPosition({areas::kDiaryTitle.x, areas::kDiaryTitle.y, 0});
  }
  Label* date =
      layout::MakeLabel(engine, panel, "diaryDate", areas::kDiaryDate, "", theme::kCaption);
  date->color = theme::kMutedText;
  date->wrap = false;
  result.diaryDate = date;
  // The total sits on a card of its own, its text padded like the lines below it.
  const Rect cardRect = areas::kDiaryTotalCard;
  GameObject* totalCard = layout::MakeObject(engine, panel, "totalCard", cardRect);
  Image* totalBackground = totalCard->AddComponent<Image>();
  totalBackground->shape = ImageShape::RoundedRectangle;
  totalBackground->color = theme::kSurface;
  // A child of the panel, not of the card, so the card's own position is added in. Taking 24 off
  // the width leaves 12 free on each side: a card 300 wide would give a label of 276.
  Label* total = layout::MakeLabel(engine, panel, "Chickenproteins",
                                   {cardRect.x + 12, cardRect.y + 2, cardRect.width - 24, 36}, "",
                                   theme::kSubtitle);
  total->bold = true;
  total->color = theme::kAccent;
  // The day's total must stay readable whole, whatever the caption's length in a language.
  total->wrap = false;
  total->minFontSize = theme::kCaption;
  b.c_->Chickenproteins = total;

  constexpr float kListTop = 108;
  // The list gets the room between its top and one gap above the bottom buttons. With kBottomY at
  // 580 and a gap of 8, say, it would be 580 - 8 - 108 = 464 high.
  const Rect viewportRect{theme::kMargin, kListTop, kFullWidth, kBottomY - theme::kGap - kListTop};
  GameObject* viewport = layout::MakeObject(engine, panel, "listViewport", viewportRect);
  // Its position counts from the viewport, so 0, 0 with the same size covers the viewport exactly.
  GameObject* folder = layout::MakeObject(engine, viewport, "listItemFolder",
                                          {0, 0, kFullWidth, viewportRect.height});
  ScrollView* scroll = folder->AddComponent<ScrollView>();
  scroll->itemHeight = theme::kTouch;
  b.c_->listItemFolder = folder;
  result.listItemFolder = folder;
  // An empty day says how to add its first line.
  Label* emptyHint = layout::MakeLabel(engine, panel, "emptyDiaryHint",
                                       {theme::kMargin + 12, kListTop + 16, kFullWidth - 24, 96},
                                       "", theme::kBody, TextAlign::Center);
  emptyHint->color = theme::kMutedText;
  // The hint watches the same object the entries are put under, so it must be given `folder`, not
  // the viewport.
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

  // Two buttons and the gap between them fill the full width. With a width of 336 and a gap of 8,
  // each would be 164 wide and the second would start 172 after the margin.
  const float half = (kFullWidth - theme::kGap) / 2;
  b.Bound(panel, "back", {theme::kMargin, kBottomY, half, theme::kTouch}, b.Text("back"),
          ButtonStyle::Secondary)
      ->goesBack = true;
  b.Bound(panel, "allmhden", {theme::kMargin + half + theme::kGap, kBottomY, half, theme::kTouch},
          b.Text("clearDay"), ButtonStyle::Danger);
  return panel;
}

GameObject* BuildChooser(DiaryBuilder& b, DiaryLayout& result) {
  Engine& engine = b.engine_;
  GameObject* panel = b.Panel("canvasFoodCategories", b.Text("foodCategories"));
  // Below the search field what the chooser holds scrolls, as one item of its own height.
  const Rect area = areas::kCategoriesViewport;
  GameObject* viewport = layout::MakeObject(engine, panel, "categoriesViewport", area);
  GameObject* scroll = layout::MakeObject(engine, viewport, "categoriesScroll",
                                          {0, 0, area.width, areas::kCategoriesGridHeight});
  // The item height must stay equal to the body's height below, as the body is the single item; a
  // change to one needs the same change to the other.
  ScrollView* view = scroll->AddComponent<ScrollView>();
  view->itemHeight = areas::kCategoriesGridHeight;
  view->spacing = 0;
  // The grid hangs under the body rather than directly under the scroll view, so what other
  // builders add to the body moves with the tiles and does not count as a second item.
  GameObject* body = layout::MakeObject(engine, scroll, "categoriesBody",
                                        {0, 0, area.width, areas::kCategoriesGridHeight});
  GameObject* grid = layout::MakeObject(engine, body, "categoriesGrid",
                                        {0, 0, area.width, areas::kCategoriesGridHeight});
  result.categoriesViewport = viewport;
  result.categoriesBody = body;
  result.categoriesGrid = grid;
  // The tiles keep the catalogue's order and are not sorted by caption; the own-food tile is
  // appended after them, so it comes last.
  std::vector<Tile> tiles;
  for (const CategoryEntry& category : Catalogue::Categories()) {
    tiles.push_back({category.opener, b.CategoryTitle(category.title)});
  }
  tiles.push_back({"CanvasAddYourFood", b.Text("ownFood")});
  // The last argument is the step from row to row, which leaves 4 between tiles.
  b.Grid(grid, areas::kCategoryTiles.y, tiles, kTileHeight, kTileHeight + 4);
  b.Bound(panel, "FirstScene", areas::kCategoriesBackButton, b.Text("back"), ButtonStyle::Secondary)
      ->goesBack = true;
  return panel;
}

// Copies the texts now, so panels filled later still use the language of the scene's building.
// `help` and `bindConfirm` stay empty here; BuildFoodPanelHints and ConfirmThroughHints set them
// on this same shared object.
std::shared_ptr<FoodPanelParts::Kit> FoodPanelKit(DiaryBuilder& b) {
  auto kit = std::make_shared<FoodPanelParts::Kit>();
  kit->engine = &b.engine_;
  kit->controller = b.c_;
  kit->gramsNote = b.Text("amountInGrams");
  kit->millilitresNote = b.Text("amountInMillilitres");
  kit->gramsExample = b.ExampleAmount(false);
  kit->millilitresExample = b.ExampleAmount(true);
  kit->addToDiary = b.Text("addToDiary");
  kit->backToCategories = b.Text("backToCategories");
  return kit;
}

// Only the panel itself is made now, hidden; what it holds waits until it is built.
void BuildFoodPanel(DiaryBuilder& b, const std::shared_ptr<FoodPanelParts::Kit>& kit,
                    const FoodEntry& food) {
  // `food.panel` is a pointer to a member of the controller, so each catalogue entry itself says
  // which field receives its panel. The parts keep a reference to `food`, which therefore has to
  // outlive them; the name is copied.
  b.c_->*food.panel = PanelMaker::HiddenPanel(
      b.engine_, food.panelName, std::make_unique<FoodPanelParts>(kit, food, b.FoodName(food)));
}

// Unlike a food's panel, this one is filled at once, so its two fields on the controller are set
// as soon as the scene is built.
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
  // The field keeps its confirm button, and the hints' code finds the button only through it:
  // without this link the own-food panel would get no hints.
  protein->confirm = b.Bound(panel, "CanvasAddYourFoodGr",
                             {theme::kMargin, 180 + theme::kTouch + 16, kFullWidth, theme::kTouch},
                             b.Text("addToDiary"));
  b.BackToCategories(panel);
  b.c_->canvasAddYourFood = panel;
  // The catalogue supplies pointers to members here, so the names of these two controller fields
  // stay out of this code.
  b.c_->*Catalogue::OwnFoodNameField() = name;
  b.c_->*Catalogue::OwnFoodProteinField() = protein;
}

}  // namespace

// The order matters in three places: the controller comes before the builder, the kit before the
// food panels that share it, and the names are taken after the last step that asks for one.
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
  result.canvasCalc = BuildDiaryPanel(b, result);
  controller->canvasCalc = result.canvasCalc;
  result.canvasFoodCategories = BuildChooser(b, result);
  controller->canvasFoodCategories = result.canvasFoodCategories;
  BuildCategoryPanels(b);
  // Handed out in the result so that later steps can still add the help and the confirm binding;
  // panels filled after that pick them up.
  result.foodPanels = FoodPanelKit(b);
  for (const FoodEntry& food : Catalogue::Foods()) {
    BuildFoodPanel(b, result.foodPanels, food);
  }
  BuildOwnFoodPanel(b);
  // The loop above has asked for every food's name, so the table is complete. Taking it empties
  // the builder's copy, and a later FoodName() would start a new table.
  result.foodNames = b.TakeFoodNames();
  return result;
}

#include "app/category_panels.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/layout_kit.h"
#include "app/panel_parts.h"
#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/catalogue.h"

namespace {

constexpr float kFullWidth = PanelMaker::kFullWidth;
constexpr float kGridTop = PanelMaker::kGridTop;
using Tile = PanelMaker::Tile;

// A hidden panel whose title and the rest `fill` makes when it is built; it makes the
// objects `names` names below the panel, of panels, labels and buttons.
GameObject* DeferredPanel(const DiaryBuilder& b, const char* name, std::string title,
                          std::function<void(GameObject&)> fill,
                          std::vector<std::string_view> names) {
  names.push_back("title");
  PartsManifest manifest(std::move(names), PartsManifest::KindsOf<Panel, Label, Button>());
  auto build = [make = b.make_, title = std::move(title),
                fill = std::move(fill)](GameObject& panel) {
    make.Top(panel, title);
    fill(panel);
  };
  return PanelMaker::HiddenPanel(
      b.engine_, name, std::make_unique<PanelParts>(std::move(build), std::move(manifest)));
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

// The names of the tiles' buttons, and the way back's: the tiles' operations are the
// catalogue's own names.
std::vector<std::string_view> TileNames(const std::vector<Tile>& tiles) {
  std::vector<std::string_view> names;
  names.reserve(tiles.size() + 1);
  for (const Tile& tile : tiles) {
    names.push_back(tile.operation);
  }
  names.push_back("Back");
  return names;
}

// The openers of each parent panel, in the openers' order, but chicken's and beef's second
// ones, which sit above the tiles; found once.
const std::vector<std::size_t>& TileOpenersUnder(std::string_view parentName) {
  static const auto table = [] {
    std::unordered_map<std::string_view, std::vector<std::size_t>> result;
    const std::span<const FoodOpenerEntry> openers = Catalogue::FoodOpeners();
    for (std::size_t i = 0; i < openers.size(); ++i) {
      const std::string_view name = openers[i].name;
      if (name != "chickenButton" && name != "beefButton") {
        result[openers[i].parentName].push_back(i);
      }
    }
    return result;
  }();
  static const std::vector<std::size_t> kNone;
  const auto it = table.find(parentName);
  return it == table.end() ? kNone : it->second;
}

// The name of each sub-category's parent panel, in the sub-categories' order; found once.
const std::vector<std::string_view>& SubCategoryParents() {
  static const std::vector<std::string_view> parents = [] {
    std::vector<std::string_view> result;
    for (const SubCategoryEntry& sub : Catalogue::SubCategories()) {
      std::string_view parent;
      for (const PanelEntry& entry : Catalogue::Panels()) {
        if (entry.field == sub.parent) {
          parent = entry.name;
        }
      }
      result.push_back(parent);
    }
    return result;
  }();
  return parents;
}

// The foods whose parent is `parentName`, as tiles.
std::vector<Tile> FoodTiles(DiaryBuilder& b, std::string_view parentName) {
  std::vector<Tile> tiles;
  for (std::size_t i : TileOpenersUnder(parentName)) {
    for (const FoodEntry* food : FoodsOpened()[i]) {
      tiles.push_back({Catalogue::FoodOpeners()[i].name, b.FoodName(*food)});
    }
  }
  return tiles;
}

void BuildCategoryPanel(DiaryBuilder& b, const CategoryEntry& category) {
  std::vector<Tile> tiles;
  const std::span<const SubCategoryEntry> subs = Catalogue::SubCategories();
  for (std::size_t i = 0; i < subs.size(); ++i) {
    if (SubCategoryParents()[i] == category.panelName) {
      tiles.push_back({subs[i].opener, b.CategoryTitle(subs[i].title)});
    }
  }
  // Chicken and beef, the usual choices, also have openers of their own on top.
  struct Popular {
    std::string popular;
    std::vector<Tile> tiles;
    std::string allMeats;
  };
  std::optional<Popular> popular;
  if (category.code == 1) {
    popular = Popular{b.Text("popular"),
                      {{"chickenButton", b.Text("chicken"), ButtonStyle::Primary},
                       {"beefButton", b.Text("beef"), ButtonStyle::Primary}},
                      b.Text("allMeats")};
  }
  // Sub-categories first, then the foods, each in the order of their names.
  tiles = b.ByName(std::move(tiles));
  for (Tile& tile : b.ByName(FoodTiles(b, category.panelName))) {
    tiles.push_back(std::move(tile));
  }
  std::vector<std::string_view> names = TileNames(tiles);
  if (popular) {
    names.insert(names.end(), {"note", "chickenButton", "beefButton"});
  }
  auto fill = [make = b.make_, popular = std::move(popular), tiles = std::move(tiles),
               back = b.BackToCategoriesText()](GameObject& panel) {
    float top = kGridTop;
    if (popular) {
      make.Note(&panel, {theme::kMargin, 64, kFullWidth, 20}, popular->popular);
      make.Grid(&panel, 86, popular->tiles);
      make.Note(&panel, {theme::kMargin, 136, kFullWidth, 20}, popular->allMeats);
      top = 158;
    }
    make.Grid(&panel, top, tiles);
    make.Back(&panel, back);
  };
  b.c_->*category.panel = DeferredPanel(b, category.panelName, b.CategoryTitle(category.title),
                                        std::move(fill), std::move(names));
}

void BuildSubCategoryPanel(DiaryBuilder& b, const SubCategoryEntry& sub) {
  std::vector<Tile> tiles = b.ByName(FoodTiles(b, sub.panelName));
  std::vector<std::string_view> names = TileNames(tiles);
  auto fill = [make = b.make_, tiles = std::move(tiles),
               back = b.BackToCategoriesText()](GameObject& panel) {
    make.Grid(&panel, kGridTop, tiles);
    make.Back(&panel, back);
  };
  b.c_->*sub.panel = DeferredPanel(b, sub.panelName, b.CategoryTitle(sub.title), std::move(fill),
                                   std::move(names));
}

}  // namespace

void BuildCategoryPanels(DiaryBuilder& b) {
  for (const CategoryEntry& category : Catalogue::Categories()) {
    BuildCategoryPanel(b, category);
  }
  for (const SubCategoryEntry& sub : Catalogue::SubCategories()) {
    BuildSubCategoryPanel(b, sub);
  }
}

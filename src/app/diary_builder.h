// DiaryBuilder: what the diary scene's builders share while the scene is built: the screen
// texts in the language of the building (each food's name and the common captions looked up
// once), the order of names in that language, and the PanelMaker for the panels' objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/panel_maker.h"
#include "platform/l10n/name_collator.h"

struct FoodEntry;

class DiaryBuilder {
 public:
  using Tile = PanelMaker::Tile;

  DiaryBuilder(Engine& engine, calculator* controller);

  std::string Text(std::string_view key) const;
  // Category and sub-category titles are keyed by their English title: "categoryMeat".
  std::string CategoryTitle(const char* englishTitle) const;
  // A food's name, looked up once for its panel, its tile and its second opener alike.
  const std::string& FoodName(const FoodEntry& food);
  // The names looked up so far, by code - 1, which the builder no longer keeps.
  std::vector<std::string> TakeFoodNames() { return std::move(foodNames_); }
  // The example in an amount field: the same for every food of a unit, so formatted once.
  const std::string& ExampleAmount(bool millilitres);
  const std::string& BackToCategoriesText();

  // A full-canvas panel at the top level with its title, hidden unless `shown`.
  GameObject* Panel(const std::string& name, const std::string& title, bool shown = false);
  Button* Bound(GameObject* panel, const std::string& operation, Rect rect,
                const std::string& caption, ButtonStyle style = ButtonStyle::Primary) const {
    return make_.Bound(panel, operation, rect, caption, style);
  }
  void Note(GameObject* panel, Rect rect, const std::string& text) const {
    make_.Note(panel, rect, text);
  }
  void Grid(GameObject* panel, float top, const std::vector<Tile>& tiles,
            float height = PanelMaker::kTileHeight, float pitch = PanelMaker::kTilePitch) const {
    make_.Grid(panel, top, tiles, height, pitch);
  }
  void BackToCategories(GameObject* panel) { make_.Back(panel, BackToCategoriesText()); }
  // Tiles in the order of their captions in the user's language.
  std::vector<Tile> ByName(std::vector<Tile> tiles) const;

  Engine& engine_;
  calculator* c_;
  PanelMaker make_;

 private:
  NameCollator names_;
  std::vector<std::string> foodNames_;  // by code - 1
  std::string exampleGrams_;
  std::string exampleMillilitres_;
  std::string backToCategories_;
};

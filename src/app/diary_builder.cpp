/*
 * Looks up the texts the diary scene's builders share and keeps the repeated ones, so a name or
 * caption used in several places is fetched once. Caches fill on first use, with an empty string
 * meaning not looked up yet. The names' order is fixed at construction, from the language selected
 * then.
 */
#include "app/diary_builder.h"

#include <algorithm>

#include "app/screen_texts.h"
#include "diary/catalogue.h"
#include "platform/l10n/string_tables.h"

namespace {

// The language the screens are built in, for sorting their names.
std::string ScreenLanguage(Engine& engine) {
  const StringTables* strings = engine.GetServices().strings;
  return strings ? strings->SelectedLanguage() : "en";
}

}  // namespace

DiaryBuilder::DiaryBuilder(Engine& engine, calculator* controller)
    : engine_(engine), c_(controller), make_(engine, controller), names_(ScreenLanguage(engine)) {}

std::string DiaryBuilder::Text(std::string_view key) const {
  return ScreenText(engine_, key);
}

std::string DiaryBuilder::CategoryTitle(const char* englishTitle) const {
  return Text(std::string("category") + englishTitle);
}

const std::string& DiaryBuilder::FoodName(const FoodEntry& food) {
  // True on the first call, and again once TakeFoodNames() has moved the table out.
  if (foodNames_.empty()) {
    foodNames_.resize(Catalogue::Foods().size());
  }
  // Code 1 lands in slot 0; at() throws for code 0 and for codes above the number of foods.
  std::string& name = foodNames_.at(static_cast<std::size_t>(food.code - 1));
  if (name.empty()) {
    name = Text("food" + std::to_string(food.code));
  }
  return name;
}

const std::string& DiaryBuilder::ExampleAmount(bool millilitres) {
  std::string& text = millilitres ? exampleMillilitres_ : exampleGrams_;
  if (text.empty()) {
    text = ScreenText(engine_, "exampleNumber", millilitres ? 250 : 150);
  }
  return text;
}

const std::string& DiaryBuilder::BackToCategoriesText() {
  if (backToCategories_.empty()) {
    backToCategories_ = Text("backToCategories");
  }
  return backToCategories_;
}

GameObject* DiaryBuilder::Panel(const std::string& name, const std::string& title, bool shown) {
  GameObject* panel = layout::MakePanel(engine_, nullptr, name, shown);
  layout::MakeTitle(engine_, panel, title);
  return panel;
}

std::vector<DiaryBuilder::Tile> DiaryBuilder::ByName(std::vector<Tile> tiles) const {
  // Stable, so tiles whose captions compare equal keep the order they came in.
  std::stable_sort(tiles.begin(), tiles.end(), [this](const Tile& a, const Tile& b) {
    return names_.Less(a.caption, b.caption);
  });
  return tiles;
}

/*
 * Creates a text field, a results panel and a label for an empty outcome on the category chooser,
 * then hands them to a FoodSearchBox added to the same object. The box gets its foods as a list
 * and its presentation as callbacks, which caption an own food, write a typed number and create a
 * result button. The callbacks keep a reference to the engine, so the engine must outlive the box.
 */
#include "app/search_layout.h"

#include <string>
#include <vector>

#include "app/layout_kit.h"
#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "diary/food_search_box.h"
#include "history/history_format.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/ui/panel.h"

namespace {

constexpr float kResultHeight = 44;
// Rows start 48 apart, which leaves a gap of 4 between them.
constexpr float kResultPitch = kResultHeight + 4;

}  // namespace

void BuildSearchLayout(Engine& engine, const DiaryLayout& diary, FoodMemory* memory) {
  GameObject* chooser = diary.canvasFoodCategories;
  InputField* field =
      layout::MakeInput(engine, chooser, "foodSearchField", areas::kFoodSearch,
                        ScreenText(engine, "foodSearchPlaceholder"), InputKind::Text);
  field->escapeClears = true;
  // In the place of what the chooser shows below the field, which is hidden meanwhile.
  const Rect area = areas::kFoodSearchResults;
  GameObject* results = layout::MakeObject(engine, chooser, "foodSearchResults", area);
  results->AddComponent<Panel>()->background = theme::kBackground;
  results->SetActive(false);
  Label* none = layout::MakeLabel(
      engine, chooser, "foodSearchNone", {area.x + 12, area.y + 16, area.width - 24, 72},
      ScreenText(engine, "foodSearchNone"), theme::kBody, TextAlign::Center);
  none->color = theme::kMutedText;
  none->GetGameObject().SetActive(false);

  auto* box = chooser->AddComponent<FoodSearchBox>();
  box->diary = diary.controller;
  box->foodSearchField = field;
  box->foodSearchResults = results;
  box->canvasFoodCategories = chooser;
  box->categoriesViewport = diary.categoriesViewport;
  box->foodSearchNone = none;
  box->memory = memory;
  // Copied into the callback, because this local is gone by the time a caption is needed. The
  // wording thus stays as it was at build.
  const std::string ownCaption = ScreenText(engine, "recentProtein");
  box->ownFoodCaption = [&engine, ownCaption](const std::string& name, float protein) {
    const LocaleNumbers* numbers = engine.GetServices().numbers;
    return HistoryFormat::Fill(
        ownCaption, {name, numbers ? numbers->Format(protein) : std::to_string(protein)});
  };
  box->typedNumber = [&engine](float value) {
    // Fetched at each call, unlike the caption above, so the number service is the one in place at
    // that moment.
    const LocaleNumbers* numbers = engine.GetServices().numbers;
    return numbers ? numbers->FormatTyped(value) : LocaleNumbers("en").FormatTyped(value);
  };
  std::vector<FoodSearch::Food> foods;
  for (const FoodEntry& food : Catalogue::Foods()) {
    const std::string key = "food" + std::to_string(food.code);
    // The displayed name comes from the diary's list, where code 3 sits at index 2, and at()
    // throws if that list is too short. The English name goes along with it.
    foods.push_back({food.code, diary.foodNames.at(static_cast<std::size_t>(food.code - 1)),
                     EnglishScreenText(key)});
  }
  const LocaleNumbers* numbers = engine.GetServices().numbers;
  box->SetFoods(numbers ? numbers->LocaleTag() : "en", std::move(foods));
  Ref<FoodSearchBox> target{"foodSearch"};
  target = box;
  box->makeResult = [&engine, target](GameObject& where, std::size_t row, const std::string& name) {
    Button* button = layout::MakeButton(
        engine, &where, "foodSearchResult",
        {0, static_cast<float>(row) * kResultPitch, where.Size().width, kResultHeight}, name,
        ButtonStyle::Tile);
    button->GetGameObject().GetComponent<Label>()->align = TextAlign::Left;
    GameObject& panel = where;
    // Ends the panel with the row just made: row 2 starts at 96 and makes the panel 144 high. Rows
    // must be made in ascending order, or an earlier one would shrink it again.
    panel.SetSize(panel.Size().width, static_cast<float>(row + 1) * kResultPitch);
    return button;
  };
}

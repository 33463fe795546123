// FoodSearchBox: the search field on the food chooser. As the user types, up to eight foods
// that match show as buttons below the field, best first, each named as its tile; pressing
// one opens that food's panel with the food's own opener (so `Back` returns to the chooser as
// usual), leaves the chooser and clears the search. Enter in the field presses the first one.
// The result buttons come from the layout (`makeResult`); only shown results exist.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "diary/food_search.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

class calculator;

class FoodSearchBox : public Component {
 public:
  static constexpr std::size_t kMostResults = 8;

  FoodSearchBox();
  ~FoodSearchBox() override;

  Ref<calculator> diary{"diary"};
  Ref<InputField> foodSearchField{"foodSearchField"};
  Ref<GameObject> foodSearchResults{"foodSearchResults"};
  Ref<GameObject> canvasFoodCategories{"canvasFoodCategories"};
  // Makes the result button for the food `code` (named as `name`) in `results`, at `row`.
  std::function<Button*(GameObject& results, std::size_t row, const std::string& name)> makeResult;
  // The foods as the tiles name them in the user's language, with their English names.
  void SetFoods(std::string_view localeTag, std::vector<FoodSearch::Food> foods);

  // Shows the results of the field's text as it is now.
  void Search();
  // Opens the food of the result `row`.
  void Open(std::size_t row);

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

 private:
  void Clear();

  std::unique_ptr<FoodSearch> search_;
  std::map<int, std::string> names_;
  std::vector<int> shown_;
  std::vector<GameObject*> buttons_;
  std::string searched_;
};

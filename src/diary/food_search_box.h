// FoodSearchBox: the search field on the food chooser. While the field holds text, up to eight
// foods that match show as buttons in the place of the tiles (which are hidden, and come back
// when the field is emptied or Escape is pressed), best first, each named as its tile; pressing
// one opens that food's panel with the food's own opener (so `Back` returns to the chooser as
// usual), leaves the chooser and clears the search. The user's own foods remembered before
// are found too, by name: pressing one opens the own-food panel with its name and protein filled
// in and the focus on the protein, so Enter adds it again. Enter in the field presses the first
// result. The result buttons come from the layout (`makeResult`); only shown results exist.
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
#include "platform/ui/label.h"

class FoodMemory;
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
  // What the results take the place of while the field holds text (may be unset).
  Ref<GameObject> categoriesViewport{"categoriesViewport"};
  // Says that nothing matches (may be unset).
  Ref<Label> foodSearchNone{"foodSearchNone"};
  // The foods logged before, which come first, and the own foods found by name (may be null).
  FoodMemory* memory = nullptr;
  // Makes the result button named `name` in `results`, at `row`.
  std::function<Button*(GameObject& results, std::size_t row, const std::string& name)> makeResult;
  // The caption of an own food's result, from its name and protein.
  std::function<std::string(const std::string& name, float protein)> ownFoodCaption;
  // The text a field takes to read back as `value` in the user's locale.
  std::function<std::string(float value)> typedNumber;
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
  struct OwnFood {
    std::string name;
    float protein = 0;
  };
  void Clear();
  void TakeWhatIsRemembered();
  void OpenOwnFood(const OwnFood& food);

  std::unique_ptr<FoodSearch> search_;
  std::map<int, std::string> names_;
  std::vector<OwnFood> ownFoods_;
  unsigned rememberedRevision_ = 0;
  bool rememberedTaken_ = false;
  std::vector<FoodSearch::Found> shown_;
  std::vector<GameObject*> buttons_;
  std::string searched_;
};

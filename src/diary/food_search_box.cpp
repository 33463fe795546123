#include "diary/food_search_box.h"

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace {

// The opener of the food's own tile (not chicken's and beef's second ones).
const FoodOpenerEntry* OpenerOf(const FoodEntry& food) {
  for (const FoodOpenerEntry& opener : Catalogue::FoodOpeners()) {
    const std::string name = opener.name;
    if (std::string(opener.panelName) == food.panelName && name != "chickenButton" &&
        name != "beefButton") {
      return &opener;
    }
  }
  return nullptr;
}

}  // namespace

FoodSearchBox::FoodSearchBox() = default;
FoodSearchBox::~FoodSearchBox() = default;

void FoodSearchBox::SetFoods(std::string_view localeTag, std::vector<FoodSearch::Food> foods) {
  names_.clear();
  for (const FoodSearch::Food& food : foods) {
    names_[food.code] = food.name;
  }
  search_ = std::make_unique<FoodSearch>(localeTag, std::move(foods));
}

void FoodSearchBox::Update(float /*deltaTime*/) {
  if (foodSearchField && foodSearchField->Text() != searched_) {
    Search();
  }
}

void FoodSearchBox::Clear() {
  for (GameObject* button : buttons_) {
    GetEngine().Destroy(button);
  }
  buttons_.clear();
  shown_.clear();
  foodSearchField->confirm = nullptr;
  foodSearchResults->SetActive(false);
}

void FoodSearchBox::Search() {
  searched_ = foodSearchField->Text();
  Clear();
  if (!search_ || !makeResult) {
    return;
  }
  shown_ = search_->Find(searched_, kMostResults);
  GameObject& results = *foodSearchResults;
  Ref<FoodSearchBox> self{"foodSearch"};
  self = this;
  for (std::size_t row = 0; row < shown_.size(); ++row) {
    Button* button = makeResult(results, row, names_[shown_[row]]);
    // Bound as the food's own opener, so a script presses it by that name too.
    const FoodEntry* food = Catalogue::Find(shown_[row]);
    const FoodOpenerEntry* opener = food ? OpenerOf(*food) : nullptr;
    button->Bind(opener ? opener->name : "", [self, row] { self->Open(row); });
    buttons_.push_back(&button->GetGameObject());
    if (row == 0) {
      foodSearchField->confirm = button;
    }
  }
  results.SetActive(!shown_.empty());
}

void FoodSearchBox::Open(std::size_t row) {
  if (row >= shown_.size()) {
    return;
  }
  const FoodEntry* food = Catalogue::Find(shown_[row]);
  const FoodOpenerEntry* opener = food ? OpenerOf(*food) : nullptr;
  if (!opener) {
    return;
  }
  const auto& operations = calculator::Operations();
  const auto it = operations.find(opener->name);
  if (it == operations.end()) {
    Log::Error(std::string("no opener ") + opener->name);
    return;
  }
  calculator& c = *diary;
  (c.*(it->second))();
  canvasFoodCategories->SetActive(false);
  foodSearchField->SetText("");
  searched_.clear();
  Clear();
}

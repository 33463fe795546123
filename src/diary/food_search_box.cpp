/*
 * Runs the search as the user types and opens the food that is picked. Update compares the field's
 * text with searched_ and calls Search on a difference, which clears the old buttons, passes on
 * what the food memory holds and makes one button per match. A button knows only its row, which
 * Open looks up in shown_ before it opens the food's panel and puts the chooser back to its state
 * without a search. An own food's match is a place in ownFoods_, so that list and the one given to
 * FoodSearch must have the same order.
 */
#include "diary/food_search_box.h"

#include <algorithm>

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "diary/food_memory.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/ui/panel.h"

namespace {

// The opener of the food's own tile (not chicken's and beef's second ones).
const FoodOpenerEntry* OpenerOf(const FoodEntry& food) {
  for (const FoodOpenerEntry& opener : Catalogue::FoodOpeners()) {
    const std::string name = opener.name;
    // Building a std::string makes this compare the names' text and not their pointers.
    if (std::string(opener.panelName) == food.panelName && name != "chickenButton" &&
        name != "beefButton") {
      return &opener;
    }
  }
  return nullptr;
}

// Empty text counts as blank too, so clearing the field brings the categories back.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  });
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
  // The new FoodSearch knows no uses or own foods yet, so they must be handed over again even if
  // the memory's revision is the same.
  rememberedTaken_ = false;
}

void FoodSearchBox::Update(float /*deltaTime*/) {
  if (foodSearchField && foodSearchField->Text() != searched_) {
    Search();
  }
}

void FoodSearchBox::TakeWhatIsRemembered() {
  // Skipped while the revision stands still, so typing further letters does not copy every
  // remembered food again.
  if (!memory || !search_ || (rememberedTaken_ && memory->Revision() == rememberedRevision_)) {
    return;
  }
  std::vector<FoodSearch::OwnFood> own;
  ownFoods_.clear();
  for (const RememberedFood* food : memory->All()) {
    const FoodSearch::Use use{food->times, food->last};
    if (food->IsOwnFood()) {
      // Both lists grow together, so the place FoodSearch reports in Found::own is also the food's
      // place in ownFoods_.
      own.push_back({food->name, use});
      ownFoods_.push_back({food->name, food->protein});
    } else {
      search_->SetUse(food->food, use);
    }
  }
  search_->SetOwnFoods(own);
  rememberedRevision_ = memory->Revision();
  rememberedTaken_ = true;
}

void FoodSearchBox::Clear() {
  for (GameObject* button : buttons_) {
    GetEngine().Destroy(button);
  }
  buttons_.clear();
  shown_.clear();
  // confirm may point at one of the buttons just destroyed, so it must not outlast them.
  foodSearchField->confirm = nullptr;
  foodSearchResults->SetActive(false);
}

void FoodSearchBox::Search() {
  // Noted before anything can return, or Update would start the same search again at each call.
  searched_ = foodSearchField->Text();
  Clear();
  // The results take the place of what the chooser shows below the field, while there is text.
  const bool searching = !IsBlank(searched_);
  if (categoriesViewport) {
    categoriesViewport->SetActive(!searching);
  }
  if (!search_ || !makeResult) {
    return;
  }
  // This comes before the search and after Clear, so shown_ never holds places from an older list
  // of own foods.
  TakeWhatIsRemembered();
  shown_ = search_->FindFoods(searched_, kMostResults);
  if (foodSearchNone) {
    foodSearchNone->GetGameObject().SetActive(searching && shown_.empty());
  }
  GameObject& results = *foodSearchResults;
  Ref<FoodSearchBox> self{"foodSearch"};
  self = this;
  for (std::size_t row = 0; row < shown_.size(); ++row) {
    const FoodSearch::Found& found = shown_[row];
    std::string caption;
    std::string operation;
    if (found.own != FoodSearch::kNotOwn) {
      const OwnFood& own = ownFoods_.at(found.own);
      caption = ownFoodCaption ? ownFoodCaption(own.name, own.protein) : own.name;
      operation = "CanvasAddYourFood";
    } else {
      caption = names_[found.code];
      // Bound as the food's own opener, so a script presses it by that name too.
      const FoodEntry* food = Catalogue::Find(found.code);
      const FoodOpenerEntry* opener = food ? OpenerOf(*food) : nullptr;
      operation = opener ? opener->name : "";
    }
    Button* button = makeResult(results, row, caption);
    button->Bind(operation, [self, row] { self->Open(row); });
    buttons_.push_back(&button->GetGameObject());
    // The best match becomes the field's confirm button.
    if (row == 0) {
      foodSearchField->confirm = button;
    }
  }
  results.SetActive(!shown_.empty());
}

void FoodSearchBox::Open(std::size_t row) {
  // A row beyond the current results does nothing, as after Clear has emptied shown_.
  if (row >= shown_.size()) {
    return;
  }
  const FoodSearch::Found found = shown_[row];
  if (found.own != FoodSearch::kNotOwn) {
    OpenOwnFood(ownFoods_.at(found.own));
  } else {
    const FoodEntry* food = Catalogue::Find(found.code);
    const FoodOpenerEntry* opener = food ? OpenerOf(*food) : nullptr;
    if (!opener) {
      return;
    }
    // The opener's name leads to a member function of the controller. If it is not found, the
    // return leaves the chooser and its results as they are.
    const auto& operations = calculator::Operations();
    const auto it = operations.find(opener->name);
    if (it == operations.end()) {
      Log::Error(std::string("no opener ") + opener->name);
      return;
    }
    calculator& c = *diary;
    (c.*(it->second))();
  }
  canvasFoodCategories->SetActive(false);
  foodSearchField->SetText("");
  // Set to match the emptied field, so the next Update starts no search. That is why the
  // categories and the "none" text are put back here and not left to Search.
  searched_.clear();
  Clear();
  if (categoriesViewport) {
    categoriesViewport->SetActive(true);
  }
  if (foodSearchNone) {
    foodSearchNone->GetGameObject().SetActive(false);
  }
}

void FoodSearchBox::OpenOwnFood(const OwnFood& food) {
  calculator& c = *diary;
  // The panel is opened first and the fields are filled after it, so the remembered values stand
  // whatever opening does to them.
  c.CanvasAddYourFood();
  InputField& name = *(c.*Catalogue::OwnFoodNameField());
  InputField& protein = *(c.*Catalogue::OwnFoodProteinField());
  name.SetText(food.name);
  // Without typedNumber the protein appears with six decimals, 12.5 as "12.500000".
  protein.SetText(typedNumber ? typedNumber(food.protein) : std::to_string(food.protein));
  // The focus goes to the protein, selected, so Enter adds the food again as it was.
  if (Panel* panel = c.canvasAddYourFood->GetComponent<Panel>()) {
    panel->focusOnOpen = &protein.GetGameObject();
  }
}

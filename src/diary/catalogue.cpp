/*
 * Builds the constant tables that describe the diary's foods, openers, categories and panels, and
 * looks up or names a food from them. Rows hold pointers to members of calculator, not objects, so
 * a caller applies them to its own calculator, as the navigation code does to show a category's
 * panel. Each table is a static array made on the first call and returned as a span, which
 * therefore stays valid afterwards. Row order carries meaning: foods and categories are found by
 * code minus one, and the panels that Back hides are a tail of the full panel list.
 */
#include "diary/catalogue.h"

#include "diary/calculator.h"
#include "history/line_details.h"

// Stops the build when the number of foods and the last code that line details accept differ, so
// adding a food means changing both.
static_assert(Catalogue::kFoodCount == LineDetails::kLastFoodCode,
              "a line's details name the catalogue's foods by their codes");

// Each FOOD row becomes one entry. The member names and the member pointers come from the same
// macro arguments, so a name cannot drift from the field it stands for. The rows must stay in code
// order without gaps, because Find goes by position.
std::span<const FoodEntry> Catalogue::Foods() {
  static const FoodEntry foods[] = {
#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  {code,                                                                                        \
   label,                                                                                       \
   FoodUnit::unit,                                                                              \
   factor,                                                                                      \
   #stem,                                                                                       \
   #inputField,                                                                                 \
   #textField,                                                                                  \
   #amountField,                                                                                \
   #proteinField,                                                                               \
   #panel,                                                                                      \
   #converter,                                                                                  \
   #parent,                                                                                     \
   &calculator::amountField,                                                                    \
   &calculator::proteinField,                                                                   \
   &calculator::inputField,                                                                     \
   &calculator::textField,                                                                      \
   &calculator::panel,                                                                          \
   &calculator::parent},
#include "diary/catalogue_foods.inc"
#undef FOOD
  };
  return foods;
}

// Turns a code into a position without comparing the row's own code: 1 gives index 0 and 161 gives
// index 160, while 0 and 162 give nullptr. DayRelog relies on that nullptr to log a line with an
// unknown code as own food.
const FoodEntry* Catalogue::Find(int code) {
  if (code < 1 || code > kFoodCount) {
    return nullptr;
  }
  return &Foods()[static_cast<std::size_t>(code - 1)];
}

// Expands the same list that defines the opener methods in the navigation code, so each opener
// there has its row here with the same panel and parent.
std::span<const FoodOpenerEntry> Catalogue::FoodOpeners() {
  static const FoodOpenerEntry openers[] = {
#define FOOD_OPENER(name, panel, parent) \
  {#name, #panel, #parent, &calculator::panel, &calculator::parent},
#include "diary/catalogue_foods_openers.inc"
#undef FOOD_OPENER
  };
  return openers;
}

// OpenCategory reads this by code minus one, so a row must sit at the position its code gives;
// reordering rows would open the wrong panel.
std::span<const CategoryEntry> Catalogue::Categories() {
  static const CategoryEntry categories[] = {
      {1, "CanvasMeat", "canvasMeat", "Meat", &calculator::canvasMeat},
      {2, "CanvasFruit", "canvasFruit", "Fruit", &calculator::canvasFruit},
      {3, "CanvasGrains", "canvasGrains", "Grains", &calculator::canvasGrains},
      {4, "CanvasDairy", "canvasDairy", "Dairy", &calculator::canvasDairy},
      {5, "CanvasVegetables", "canvasVegetables", "Vegetables", &calculator::canvasVegetables},
      {6, "CanvasLegumes", "canvasLegumes", "Legumes", &calculator::canvasLegumes},
      {7, "CanvasFish", "canvasFish", "Fish", &calculator::canvasFish},
      {8, "CanvasNuts", "canvasNuts", "Nuts", &calculator::canvasNuts},
      {9, "CanvasEggs", "canvasEggs", "Eggs", &calculator::canvasEggs},
  };
  return categories;
}

// Each row ends with the sub-category's panel and then the category panel it opens from.
std::span<const SubCategoryEntry> Catalogue::SubCategories() {
  static const SubCategoryEntry subCategories[] = {
      {"CanvasRice", "canvasRice", "Rice", &calculator::canvasRice, &calculator::canvasGrains},
      {"CanvasBread", "canvasBread", "Bread", &calculator::canvasBread, &calculator::canvasGrains},
      {"CanvasMilk", "canvasMilk", "Milk", &calculator::canvasMilk, &calculator::canvasDairy},
      {"CanvasCheese", "canvasCheese", "Cheese", &calculator::canvasCheese,
       &calculator::canvasDairy},
      {"CanvasYogurt", "canvasYogurt", "Yogurt", &calculator::canvasYogurt,
       &calculator::canvasDairy},
      {"CanvasLentils", "canvasLentils", "Lentils", &calculator::canvasLentils,
       &calculator::canvasLegumes},
      {"CanvasBeans", "canvasBeans", "Beans", &calculator::canvasBeans, &calculator::canvasLegumes},
  };
  return subCategories;
}

// The order matters: PanelsBackHides() cuts off the first three rows by count, so a panel that
// Back should hide must come after them. The FOOD list is expanded here a second time with only
// its panel, so a new food gets its row here by itself.
std::span<const PanelEntry> Catalogue::Panels() {
  static const PanelEntry panels[] = {
      {"firstCanvas", &calculator::firstCanvas},
      {"canvasCalc", &calculator::canvasCalc},
      {"canvasFoodCategories", &calculator::canvasFoodCategories},
      {"canvasMeat", &calculator::canvasMeat},
      {"canvasFruit", &calculator::canvasFruit},
      {"canvasGrains", &calculator::canvasGrains},
      {"canvasDairy", &calculator::canvasDairy},
      {"canvasVegetables", &calculator::canvasVegetables},
      {"canvasLegumes", &calculator::canvasLegumes},
      {"canvasFish", &calculator::canvasFish},
      {"canvasNuts", &calculator::canvasNuts},
      {"canvasEggs", &calculator::canvasEggs},
      {"canvasRice", &calculator::canvasRice},
      {"canvasBread", &calculator::canvasBread},
      {"canvasMilk", &calculator::canvasMilk},
      {"canvasCheese", &calculator::canvasCheese},
      {"canvasYogurt", &calculator::canvasYogurt},
      {"canvasLentils", &calculator::canvasLentils},
      {"canvasBeans", &calculator::canvasBeans},
#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  {#panel, &calculator::panel},
#include "diary/catalogue_foods.inc"
#undef FOOD
      {"canvasAddYourFood", &calculator::canvasAddYourFood},
  };
  return panels;
}

// A view into the Panels() array, not a copy: 181 rows less 3 leave 178, from canvasMeat to
// canvasAddYourFood.
std::span<const PanelEntry> Catalogue::PanelsBackHides() {
  // Everything after the main panel, the diary panel and the chooser.
  return Panels().subspan(3);
}

std::string Catalogue::DisplayName(const FoodEntry& food) {
  // A food without a label of its own takes the chicken label, which is then trimmed like the
  // others.
  std::string name = food.label ? food.label : calculator::kChickenLabel;
  // Cuts through the first " of " only: in "gr of Pork=" it is found at 2, so 6 characters go and
  // "Pork=" is left. A label without it keeps its beginning.
  if (const auto of = name.find(" of "); of != std::string::npos) {
    name.erase(0, of + 4);
  }
  // Removes a single closing equals sign, making "Pork=" into "Pork". The empty check comes first
  // because back() must not be called on an empty string.
  if (!name.empty() && name.back() == '=') {
    name.pop_back();
  }
  return name;
}

// Gives the member pointer, not the field's content, so the caller needs a calculator to reach the
// input field.
Ref<InputField> calculator::*Catalogue::OwnFoodNameField() {
  return &calculator::YourFoodinputField;
}

Ref<InputField> calculator::*Catalogue::OwnFoodProteinField() {
  return &calculator::YourProteinsinputField;
}

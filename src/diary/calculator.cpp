/*
 * Defines the controller's class-wide values, the table that turns an operation's name into a
 * method, and the access to the engine's services. The food table is expanded here twice: first
 * into two static floats per food, then into one table entry per converter. ResetClassValues
 * clears those same floats through the pointers in Catalogue's entries.
 */
#include "diary/calculator.h"

#include <stdexcept>

#include "diary/catalogue.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

float calculator::Ck1 = 0;
// The code of the food last converted; 0 after an own food, `back` or `allmhden`. LoadList looks
// it up to choose between deferred and immediate entries.
int calculator::t = 0;
#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  float calculator::amountField = 0;                                                            \
  float calculator::proteinField = 0;
#include "diary/catalogue_foods.inc"
#undef FOOD

// The map is built on the first call and shared afterwards. Keys are the exact method names, so
// case matters: "back" and "Back" are different operations.
const std::map<std::string, void (calculator::*)()>& calculator::Operations() {
  static const std::map<std::string, void (calculator::*)()> operations = {
      {"LoadList", &calculator::LoadList},
      {"SaveList", &calculator::SaveList},
      {"back", &calculator::back},
      {"allmhden", &calculator::allmhden},
      {"CanvasAddYourFoodGr", &calculator::CanvasAddYourFoodGr},
      {"DailyProteins", &calculator::DailyProteins},
      {"FoodSelection", &calculator::FoodSelection},
      {"FirstScene", &calculator::FirstScene},
      {"CanvasAddYourFood", &calculator::CanvasAddYourFood},
      {"CanvasMeat", &calculator::CanvasMeat},
      {"CanvasFruit", &calculator::CanvasFruit},
      {"CanvasGrains", &calculator::CanvasGrains},
      {"CanvasDairy", &calculator::CanvasDairy},
      {"CanvasVegetables", &calculator::CanvasVegetables},
      {"CanvasLegumes", &calculator::CanvasLegumes},
      {"CanvasFish", &calculator::CanvasFish},
      {"CanvasNuts", &calculator::CanvasNuts},
      {"CanvasEggs", &calculator::CanvasEggs},
      {"CanvasRice", &calculator::CanvasRice},
      {"CanvasBread", &calculator::CanvasBread},
      {"CanvasMilk", &calculator::CanvasMilk},
      {"CanvasCheese", &calculator::CanvasCheese},
      {"CanvasYogurt", &calculator::CanvasYogurt},
      {"CanvasLentils", &calculator::CanvasLentils},
      {"CanvasBeans", &calculator::CanvasBeans},
      {"Back", &calculator::Back},
      {"Quit", &calculator::Quit},
      {"LoadInterstitialAd", &calculator::LoadInterstitialAd},
      {"ShowAd", &calculator::ShowAd},
#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  {#converter, &calculator::converter},
#include "diary/catalogue_foods.inc"
#undef FOOD
#define FOOD_OPENER(name, panel, parent) {#name, &calculator::name},
#include "diary/catalogue_foods_openers.inc"
#undef FOOD_OPENER
  };
  return operations;
}

// These values are static and outlive a controller. RecomputeTotal adds every food's protein to
// the stored total, so a leftover 40 on a stored 100 would start the next app at 140.
void calculator::ResetClassValues() {
  Ck1 = 0;
  t = 0;
  for (const FoodEntry& food : Catalogue::Foods()) {
    *food.amount = 0;
    *food.protein = 0;
  }
}

// Throws when the engine has no store, so callers can use the reference unchecked.
PreferenceStore& calculator::Prefs() const {
  PreferenceStore* prefs = GetEngine().GetServices().prefs;
  if (!prefs) {
    throw std::logic_error("the diary has no preference store");
  }
  return *prefs;
}

const LocaleNumbers& calculator::Numbers() const {
  const LocaleNumbers* numbers = GetEngine().GetServices().numbers;
  if (!numbers) {
    throw std::logic_error("the diary has no number service");
  }
  return *numbers;
}

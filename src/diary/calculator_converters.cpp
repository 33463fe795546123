// The converters: a typed amount of a catalogue food, or the user's own food with its
// protein, becomes one diary line that the next fixed tick turns into an entry.
#include <stdexcept>
#include <string>

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"

#define FOOD(code, label, unit, factor, stem, inputField, textField, amountField, proteinField, \
             panel, converter, parent)                                                          \
  void calculator::converter() {                                                                \
    ConvertFood(*Catalogue::Find(code));                                                        \
  }
#include "diary/catalogue_foods.inc"
#undef FOOD

std::string calculator::CatalogueLine(const FoodEntry& food, float amount, float protein) const {
  const std::string label = food.label ? std::string(food.label) : String1 + "=";
  return Numbers().Format(amount) + label + Numbers().Format(protein) + kClosingWords;
}

std::string calculator::OwnFoodLine(const std::string& name, float protein) const {
  return name + "=" + Numbers().Format(protein) + kClosingWords;
}

void calculator::ConvertFood(const FoodEntry& food) {
  std::string& text = this->*food.text;
  text = (this->*food.input)->Text();
  float& amount = *food.amount;
  const LocaleNumbers& numbers = Numbers();
  if (!numbers.TryParse(text, amount)) {
    amount = 0;
    Log::Info("den douleuei");
    return;
  }
  float& protein = *food.protein;
  if (!TakeProtein(protein, amount * food.factor)) {
    // A line past what a 32-bit float counts is refused like an amount that is no number.
    amount = 0;
    Log::Info("den douleuei");
    return;
  }
  listitems = CatalogueLine(food, amount, protein);
  phraseList.push_back(listitems);
  t = food.code;
  if (food.code == 1) {
    Log::Info("DIAFHMISEIS");
  }
  (this->*food.panel)->SetActive(false);
  canvasCalc->SetActive(true);
  show = true;
}

void calculator::CanvasAddYourFoodGr() {
  YourFoodText = YourFoodinputField->Text();
  // A protein that is not a number throws here, as does one the day's total cannot count: the
  // engine logs it and the panel stays.
  const std::string& typed = YourProteinsinputField->Text();
  if (!TakeProtein(yourProteins, Numbers().ParseStrict(typed))) {
    throw std::runtime_error("\"" + typed + "\" is more protein than the day's total can count");
  }
  listitems = OwnFoodLine(YourFoodText, yourProteins);
  phraseList.push_back(listitems);
  t = 0;
  canvasAddYourFood->SetActive(false);
  canvasCalc->SetActive(true);
  show = true;
}

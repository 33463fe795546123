/*
 * Builds a diary line from the amount, the food's text, "=", the protein and the closing words,
 * and puts it on the label. Start runs SetString, which finds the food by the shared
 * calculator::t; LocalizedLine can also be called directly with other values.
 */
#include "texts/localization_text.h"

#include <stdexcept>

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/l10n/string_tables.h"
#include "platform/numbers/locale_numbers.h"

std::optional<std::string> localizationText::FoodKey(int code) {
  if (code == 1) {
    return "String1";
  }
  // Code 2 gives "String4" and code 3 "String5". "String3" holds the closing words, so no food may
  // map to it.
  if (code >= 2 && code <= Catalogue::kFoodCount) {
    return "String" + std::to_string(code + 2);
  }
  return std::nullopt;
}

const std::map<std::string, void (localizationText::*)()>& localizationText::Operations() {
  static const std::map<std::string, void (localizationText::*)()> operations = {
      {"SetString", &localizationText::SetString},
  };
  return operations;
}

namespace {

std::string LookUp(Engine& engine, const std::string& key) {
  const StringTables* strings = engine.GetServices().strings;
  // Without a string service the text is empty and the line still forms, for example "100=20".
  return strings ? strings->Lookup("UI", key) : std::string();
}

}  // namespace

std::string localizationText::Lookup(const std::string& key) const {
  return LookUp(GetEngine(), key);
}

std::string localizationText::LocalizedLine(Engine& engine, int code, float amount, float protein) {
  const std::optional<std::string> key = FoodKey(code);
  if (!key) {
    return std::string();
  }
  const LocaleNumbers* numbers = engine.GetServices().numbers;
  // Unlike missing strings, a missing number service is an error, but only for a code that has a
  // food key.
  if (!numbers) {
    throw std::logic_error("localised diary texts need the number service");
  }
  return numbers->Format(amount) + LookUp(engine, *key) + "=" + numbers->Format(protein) +
         LookUp(engine, "String3");
}

std::string localizationText::GetStringForUI() const {
  const std::optional<std::string> key = FoodKey(calculator::t);
  return key ? Lookup(*key) : std::string();
}

std::string localizationText::GetStringForUIPr() const {
  return Lookup("String3");
}

void localizationText::SetString() {
  const FoodEntry* food = Catalogue::Find(calculator::t);
  if (!food) {
    return;
  }
  text->SetText(LocalizedLine(GetEngine(), food->code, *food->amount, *food->protein));
}

void localizationText::Start() {
  SetString();
}

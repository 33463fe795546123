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

std::string localizationText::Lookup(const std::string& key) const {
  const StringTables* strings = GetEngine().GetServices().strings;
  return strings ? strings->Lookup("UI", key) : std::string();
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
  const LocaleNumbers* numbers = GetEngine().GetServices().numbers;
  if (!numbers) {
    throw std::logic_error("localised diary texts need the number service");
  }
  text->SetText(numbers->Format(*food->amount) + GetStringForUI() + "=" +
                numbers->Format(*food->protein) + GetStringForUIPr());
}

void localizationText::Start() {
  SetString();
}

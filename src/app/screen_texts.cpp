/*
 * Turns a text key into display text in two steps: the string tables of the selected language
 * first, then a built-in English map. The Engine overloads fetch the tables from the engine's
 * services and hand over to the overload that does the lookup, and the numeric one passes its
 * result on to FillNumber.
 */
#include "app/screen_texts.h"

#include <unordered_map>

#include "history/line_details.h"
#include "platform/l10n/string_tables.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"

namespace {

constexpr std::string_view kTable = "Screens";
constexpr std::string_view kNumberSlot = "{0}";

// Hashed, since a scene's build looks up a text for nearly every object it makes.
const std::unordered_map<std::string_view, std::string_view>& EnglishTexts() {
  // Filled on the first call and kept from then on. The map holds views, so the characters they
  // point at must outlive it.
  static const std::unordered_map<std::string_view, std::string_view> texts = {
#include "l10n/screens_root.inc"
  };
  return texts;
}

}  // namespace

std::string EnglishScreenText(std::string_view key) {
  const auto& texts = EnglishTexts();
  const auto it = texts.find(key);
  return it == texts.end() ? std::string() : std::string(it->second);
}

const std::vector<std::string>& EnglishFoodNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    // An unknown key still adds an empty string, so the positions hold: code 3 is at index 2.
    for (int code = 1; code <= LineDetails::kLastFoodCode; ++code) {
      all.push_back(EnglishScreenText("food" + std::to_string(code)));
    }
    return all;
  }();
  return names;
}

std::string ScreenText(Engine& engine, std::string_view key) {
  return ScreenText(engine.GetServices().strings, key);
}

std::string ScreenText(const StringTables* strings, std::string_view key) {
  if (strings) {
    std::string text = strings->Lookup(kTable, key);
    // A blank table entry counts as missing and falls through to the English text.
    if (!text.empty()) {
      return text;
    }
  }
  std::string english = EnglishScreenText(key);
  if (english.empty()) {
    Log::Error("no screen text '" + std::string(key) + "'");
  }
  return english;
}

std::string ScreenText(Engine& engine, std::string_view key, float number) {
  return FillNumber(engine, ScreenText(engine, key), number);
}

std::string FillNumber(Engine& engine, std::string text, float number) {
  // The first slot found is the one replaced; a later one stays as it is.
  const auto slot = text.find(kNumberSlot);
  if (slot == std::string::npos) {
    return text;
  }
  const LocaleNumbers* numbers = engine.GetServices().numbers;
  const std::string digits = numbers ? numbers->Format(number) : LocaleNumbers("en").Format(number);
  return text.replace(slot, kNumberSlot.size(), digits);
}

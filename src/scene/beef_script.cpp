/*
 * Converts typed grams to protein and leaves the result in static members, which outlast the
 * component when conv loads the next scene. Start clears both converters' totals and the shared
 * flag, but not the line.
 */
#include "scene/beef_script.h"

#include "platform/engine/engine.h"
#include "scene/amount_text.h"
#include "scene/input_field_manager.h"

float beefScript::grams = 0;
float beefScript::Beefproteins = 0;
std::string beefScript::items;
bool beefScript::instant = false;

void beefScript::Start() {
  Beefproteins = 0;
  InputFieldManager::proteins = 0;
  instant = false;
}

void beefScript::conv() {
  text = inputField->Text();
  // A failed read sets grams to 0 but leaves the last total, line and flag as they were; 150 grams
  // gives 30.
  if (AmountText::Read(GetEngine(), text, grams)) {
    Beefproteins = grams * kProteinPerGram;
    items = "BEEF:" + AmountText::Show(GetEngine(), Beefproteins);
    instant = true;
  }
  GetEngine().LoadScene("proteinsOfTheDay");
}

const std::map<std::string, void (beefScript::*)()>& beefScript::Operations() {
  static const std::map<std::string, void (beefScript::*)()> operations{
      {"conv", &beefScript::conv},
  };
  return operations;
}

void beefScript::ResetClassValues() {
  grams = 0;
  Beefproteins = 0;
  items.clear();
  instant = false;
}

/*
 * Turns typed grams into protein, keeping the total here but writing the line and flag into
 * beefScript, so the converter that last succeeded supplies the line.
 */
#include "scene/input_field_manager.h"

#include "platform/engine/engine.h"
#include "scene/amount_text.h"
#include "scene/beef_script.h"

float InputFieldManager::grams = 0;
float InputFieldManager::proteins = 0;

void InputFieldManager::Start() {
  beefScript::Beefproteins = 0;
  proteins = 0;
  beefScript::instant = false;
}

void InputFieldManager::conv() {
  text = inputField->Text();
  // 200 grams gives 62; after a failed read the total, line and flag keep their values.
  if (AmountText::Read(GetEngine(), text, grams)) {
    proteins = grams * kProteinPerGram;
    beefScript::items = "Chicken:" + AmountText::Show(GetEngine(), proteins);
    beefScript::instant = true;
  }
  GetEngine().LoadScene("proteinsOfTheDay");
}

const std::map<std::string, void (InputFieldManager::*)()>& InputFieldManager::Operations() {
  static const std::map<std::string, void (InputFieldManager::*)()> operations{
      {"conv", &InputFieldManager::conv},
  };
  return operations;
}

// The shared line and flag are cleared by beefScript::ResetClassValues, so a full reset calls
// both.
void InputFieldManager::ResetClassValues() {
  grams = 0;
  proteins = 0;
}

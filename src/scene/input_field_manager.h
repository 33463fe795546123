// InputFieldManager: the chicken converter of the "CHICKEN" scene. Like the beef converter
// it publishes its protein here and its result line in beefScript, then moves on to
// "proteinsOfTheDay" whatever was typed.
#pragma once

#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/input_field.h"

class InputFieldManager : public Component {
 public:
  static constexpr float kProteinPerGram = 0.31f;

  static float grams;
  static float proteins;

  // Set by the layout.
  Ref<InputField> inputField{"inputField"};

  void Start() override;
  void conv();

  static const std::map<std::string, void (InputFieldManager::*)()>& Operations();
  // Back to the class-wide values a fresh start has, for another app in the same process.
  static void ResetClassValues();

 private:
  std::string text;
};

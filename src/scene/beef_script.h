// beefScript: the beef converter of the "BEEF" scene. It turns the typed grams into protein,
// publishes the result, and moves on to "proteinsOfTheDay" whatever was typed. The result
// line and its flag are shared with the chicken converter and live here.
#pragma once

#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/input_field.h"

class beefScript : public Component {
 public:
  static constexpr float kProteinPerGram = 0.2f;

  static float grams;
  static float Beefproteins;
  static std::string items;
  static bool instant;

  // Set by the layout.
  Ref<InputField> inputField{"inputField"};

  void Start() override;
  void conv();

  static const std::map<std::string, void (beefScript::*)()>& Operations();
  // Back to the class-wide values a fresh start has, for another app in the same process.
  static void ResetClassValues();

 private:
  std::string text;
};

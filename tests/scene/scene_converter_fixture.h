// A small app of the three converter scenes, wired like the real layout (a panel with the
// field `inputField` and the converter), with the class-wide results reset before each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ads/log_capture.h"
#include "platform/engine/engine.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/ui/input_field.h"
#include "scene/beef_script.h"
#include "scene/input_field_manager.h"

class SceneConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    beefScript::ResetClassValues();
    InputFieldManager::ResetClassValues();
    engine.GetServices().numbers = &numbers;
    engine.Scenes().Add("BEEF", [](Engine& e) {
      GameObject* panel = e.CreateObject("beefCanvas");
      panel->AddComponent<beefScript>()->inputField =
          e.CreateObject("inputField", panel)->AddComponent<InputField>();
    });
    engine.Scenes().Add("CHICKEN", [](Engine& e) {
      GameObject* panel = e.CreateObject("chickenCanvas");
      panel->AddComponent<InputFieldManager>()->inputField =
          e.CreateObject("inputField", panel)->AddComponent<InputField>();
    });
    engine.Scenes().Add("proteinsOfTheDay", [](Engine& e) { e.CreateObject("results"); });
  }

  void Enter(const std::string& scene) {
    engine.LoadSceneNow(scene);
    engine.RunFrame(Engine::kFixedStep);
  }

  // Types the amount and presses the converter's button, as a user would, then lets the
  // frame end so a pending scene load happens.
  template <class Converter>
  void Convert(const std::string& typed) {
    engine.Find("inputField")->GetComponent<InputField>()->SetText(typed);
    Converter* converter = engine.FindComponents<Converter>().at(0);
    engine.Invoke("conv", [converter] { converter->conv(); });
    engine.RunFrame(Engine::kFixedStep);
  }

  LocaleNumbers numbers{"en"};
  Engine engine;
  LogCapture log;
};

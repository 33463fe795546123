// A small diary screen for the controller's tests: an engine with the headless services, a
// layout with every panel, field, label, list container and entry template the controller
// refers to (built from the catalogue tables), and helpers to run frames and read the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/ads/log_capture.h"
#include "platform/ads/scripted_ads.h"
#include "platform/engine/engine.h"
#include "platform/l10n/memory_string_tables.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/memory_preference_store.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "texts/localization_text.h"

class DiaryFixture : public ::testing::Test {
 protected:
  // Class-wide values outlive a controller; every test starts from a fresh app's values.
  void SetUp() override {
    calculator::ResetClassValues();
    Services& services = engine.GetServices();
    services.prefs = &prefs;
    services.strings = &strings;
    services.numbers = &numbers;
    services.ads = &ads;
    engine.SetEndOfFrameHook([this] { engine.GetServices().prefs->Commit(); });
    strings.Put("root", "UI", "String2", " DAILY PROTEINS:");
    strings.Put("root", "UI", "String3", "gr of proteins");
    strings.Put("root", "UI", "String5", "gr of Pork");
  }
  void TearDown() override { calculator::ResetClassValues(); }

  // Builds the screen as a scene, so the controller's creation sees the finished layout.
  // `skip` names a panel or field the layout leaves unset.
  void Build(const std::string& skip = "") {
    engine.Scenes().Add("Diary", [this, skip](Engine& e) { Layout(e, skip); });
    engine.LoadSceneNow("Diary");
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      engine.RunFrame(Engine::kFixedStep);
    }
  }

  void Type(const std::string& field, const std::string& text) {
    engine.Find(field)->GetComponent<InputField>()->SetText(text);
  }

  // The entries' texts as their labels show them, the entries made for it.
  std::vector<std::string> Entries() {
    std::vector<std::string> lines;
    for (const auto& child : engine.Find("listItemFolder")->Children()) {
      if (!child->IsDestroyPending()) {
        engine.EnsureBuilt(*child);
        lines.push_back(child->GetComponentInChildren<Label>()->Text());
      }
    }
    return lines;
  }

  std::string Total() const {
    return engine.Find("Chickenproteins")->GetComponent<Label>()->Text();
  }

  // The names of the shown panels, in layout order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    engine.ForEachObject([&](GameObject& object) {
      if (object.GetComponent<Panel>() && object.IsShown()) {
        names.push_back(object.Name());
      }
    });
    return names;
  }

  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& line : log.Lines()) {
      if (line.rfind("error: ", 0) == 0) {
        errors.push_back(line);
      }
    }
    return errors;
  }

  LogCapture log;
  Engine engine;
  MemoryPreferenceStore prefs;
  MemoryStringTables strings;
  LocaleNumbers numbers{"en"};
  ScriptedAds ads;
  calculator* c = nullptr;

 private:
  void Layout(Engine& e, const std::string& skip) {
    c = e.CreateObject("controller")->AddComponent<calculator>();
    c->_adUnitId = "unit-1";
    c->adKeyword = "protein";
    for (const PanelEntry& entry : Catalogue::Panels()) {
      GameObject* panel = e.CreateObject(entry.name);
      panel->AddComponent<Panel>();
      panel->SetActive(false);
      if (skip != entry.name) {
        c->*entry.field = panel;
      }
    }
    for (const FoodEntry& food : Catalogue::Foods()) {
      auto* field =
          e.CreateObject(food.inputName, e.Find(food.panelName))->AddComponent<InputField>();
      if (skip != food.inputName) {
        c->*food.input = field;
      }
    }
    GameObject* own = e.Find("canvasAddYourFood");
    c->*Catalogue::OwnFoodNameField() =
        e.CreateObject("YourFoodinputField", own)->AddComponent<InputField>();
    c->*Catalogue::OwnFoodProteinField() =
        e.CreateObject("YourProteinsinputField", own)->AddComponent<InputField>();
    GameObject* diary = e.Find("canvasCalc");
    Label* total = e.CreateObject("Chickenproteins", diary)->AddComponent<Label>();
    if (skip != "Chickenproteins") {
      c->Chickenproteins = total;
    }
    c->listItemFolder = e.CreateObject("listItemFolder", diary);
    GameObject* holder = e.CreateObject("templates", diary);
    holder->SetActive(false);
    GameObject* entry = e.CreateObject("listItem", holder);
    Label* line = e.CreateObject("nameText", entry)->AddComponent<Label>();
    entry->AddComponent<localizationText>()->text = line;
    c->listItem = entry;
  }
};

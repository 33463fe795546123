// FoodPanelParts: what a food's panel holds below its top object (its title, the amount's
// note, field and confirm button, the way back to the categories, and the help under them),
// built when the panel is built rather than with the scene, since a user opens a few of the
// 161 food panels in a session. The texts are the ones of the scene's building, whenever the
// parts are made. The help and the confirm's binding are set on the kit by the scene's later
// steps; a panel built before that gets them from the same hands when they are set.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/built_parts.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

class calculator;
class Engine;
struct FoodEntry;

class FoodPanelParts : public BuiltParts {
 public:
  // What every food panel shares.
  struct Kit {
    Kit() { shared.Also(&help.manifest); }
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    Engine* engine = nullptr;
    calculator* controller = nullptr;
    std::string gramsNote;
    std::string millilitresNote;
    std::string gramsExample;
    std::string millilitresExample;
    std::string addToDiary;
    std::string backToCategories;
    // The help under a made panel's confirm button, and what it makes there: set together,
    // by whoever adds the help.
    struct Help {
      std::function<void(GameObject& panel, const FoodEntry& food, InputField& field,
                         Button& confirm)>
          add;
      PartsManifest manifest;
    } help;
    // Binds a made panel's confirm button to the food's converter; without it the button runs
    // the converter alone.
    std::function<void(Button& confirm, const FoodEntry& food)> bindConfirm;
    // What every food panel makes besides its field and confirm button, and the help.
    PartsManifest shared{{"title", "note", "Back"},
                         PartsManifest::KindsOf<Panel, Label, InputField, Button>()};
  };

  FoodPanelParts(std::shared_ptr<const Kit> kit, const FoodEntry& food, std::string title);

  void Build(GameObject& panel) override;

 private:
  std::shared_ptr<const Kit> kit_;
  const FoodEntry& food_;
  std::string title_;
};

// FoodPanelParts: what a food's panel holds below its top object (its title, the amount's
// note, field and confirm button, the way back to the categories, and the help under them),
// built when the panel is first needed rather than with the scene, since a user opens a few
// of the 161 food panels in a session. The texts are the ones of the scene's building,
// whenever the parts are made. The help is added by whoever sets the kit's `help`; a panel
// made before that gets its help from the same hand when it is set.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/built_parts.h"

class Button;
class calculator;
class Engine;
class InputField;
struct FoodEntry;

class FoodPanelParts : public BuiltParts {
 public:
  // What every food panel shares.
  struct Kit {
    Engine* engine = nullptr;
    calculator* controller = nullptr;
    std::string gramsNote;
    std::string millilitresNote;
    std::string gramsExample;
    std::string millilitresExample;
    std::string addToDiary;
    std::string backToCategories;
    // Adds the help under a made panel's confirm button, and the names of what it adds: both
    // set together, by whoever adds the help.
    std::function<void(GameObject& panel, const FoodEntry& food, InputField& field,
                       Button& confirm)>
        help;
    std::vector<std::string> helpNames;
  };

  FoodPanelParts(std::shared_ptr<const Kit> kit, const FoodEntry& food, std::string title)
      : kit_(std::move(kit)), food_(food), title_(std::move(title)) {}

  void Build(GameObject& panel) override;
  bool Carries(std::string_view name) const override;
  std::span<const Component* const> Kinds() const override;

 private:
  std::shared_ptr<const Kit> kit_;
  const FoodEntry& food_;
  std::string title_;
};

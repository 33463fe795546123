// FoodEntry: one catalogue food as the generic diary code sees it, its fixed data plus where
// its named fields live on the controller, so one converter, one recomputation and one scene
// builder serve all 161 foods.
#pragma once

#include <string>

#include "diary/food_unit.h"
#include "platform/engine/ref.h"

class calculator;
class GameObject;
class InputField;

struct FoodEntry {
  int code = 0;
  // The text between the amount and the protein in a line; nullptr for chicken, whose line
  // joins the controller's String1 and "=".
  const char* label = nullptr;
  FoodUnit unit = FoodUnit::Grams;
  float factor = 0;
  const char* stem = nullptr;
  const char* inputName = nullptr;
  const char* textName = nullptr;
  const char* amountName = nullptr;
  const char* proteinName = nullptr;
  const char* panelName = nullptr;
  const char* converterName = nullptr;
  const char* parentName = nullptr;
  float* amount = nullptr;
  float* protein = nullptr;
  Ref<InputField> calculator::*input = nullptr;
  std::string calculator::*text = nullptr;
  Ref<GameObject> calculator::*panel = nullptr;
  Ref<GameObject> calculator::*parent = nullptr;
};

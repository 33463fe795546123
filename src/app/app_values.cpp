#include "app/app_values.h"

#include "diary/calculator.h"
#include "scene/beef_script.h"
#include "scene/food_selection.h"
#include "scene/input_field_manager.h"

void RegisterAppValues(ClassValues& values, Engine& engine) {
  calculator::RegisterValues(values, engine);
  beefScript::RegisterValues(values, engine);
  InputFieldManager::RegisterValues(values, engine);
  FoodSelection::RegisterValues(values, engine);
}

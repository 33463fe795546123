#include "app/app_values.h"

#include "diary/calculator.h"
#include "scene/beef_script.h"
#include "scene/food_selection.h"
#include "scene/input_field_manager.h"
#include "target/game_ui.h"
#include "target/number_counter.h"
#include "target/number_counter_updater.h"
#include "target/protein_intake.h"
#include "target/sliding_number.h"

void RegisterAppValues(ClassValues& values, Engine& engine) {
  calculator::RegisterValues(values, engine);
  beefScript::RegisterValues(values, engine);
  InputFieldManager::RegisterValues(values, engine);
  FoodSelection::RegisterValues(values, engine);
  ProteinIntake::RegisterValues(values, engine);
  NumberCounter::RegisterValues(values, engine);
  NumberCounterUpdater::RegisterValues(values, engine);
  SlidingNumber::RegisterValues(values, engine);
  GameUI::RegisterValues(values, engine);
}

#include "app/app_values.h"

#include "diary/calculator.h"

void RegisterAppValues(ClassValues& values, Engine& engine) {
  calculator::RegisterValues(values, engine);
}

#include "app/app_values.h"

void RegisterAppValues(ClassValues& /*values*/, Engine& /*engine*/) {}

// Registers every component class's named values for the `value` play command.
#pragma once

#include "platform/engine/class_values.h"

void RegisterAppValues(ClassValues& values, Engine& engine);

// Registers the named values of every component class for the `value` play command.
#pragma once

#include "app/class_values.h"

void RegisterAppValues(ClassValues& values, Engine& engine);

// Why a play script cannot go on: an unknown command, a name that finds nothing or more than
// one object, a covered screen. The runner prints it with the line number and stops.
#pragma once

#include <string>

struct ScriptError {
  std::string why;
};

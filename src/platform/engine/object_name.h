// ObjectName: one name that objects carry, kept once however many carry it, with the objects
// that carry it in creation order (destroyed ones marked until the engine sweeps them). An
// object points at its name, so it costs a pointer and the lookup by name costs what is found.
#pragma once

#include <string>
#include <vector>

class GameObject;

struct ObjectName {
  std::string text;
  std::vector<GameObject*> objects;
};

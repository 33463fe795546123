/*
 * Asks the engine for one of two fixed scenes by name; Operations maps the names "chicken" and
 * "beef" to the methods.
 */
#include "scene/meat_script.h"

#include "platform/engine/engine.h"

void MeatScript::chicken() {
  GetEngine().LoadScene("CHICKEN");
}

void MeatScript::beef() {
  GetEngine().LoadScene("BEEF");
}

const std::map<std::string, void (MeatScript::*)()>& MeatScript::Operations() {
  static const std::map<std::string, void (MeatScript::*)()> operations{
      {"chicken", &MeatScript::chicken},
      {"beef", &MeatScript::beef},
  };
  return operations;
}

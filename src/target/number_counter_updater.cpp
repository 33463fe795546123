/*
 * Reads the class-wide target and passes it to the wired counter's setter, which starts the count;
 * buttons reach it as "setvalue".
 */
#include "target/number_counter_updater.h"

#include "target/protein_intake.h"

void NumberCounterUpdater::setvalue() {
  NumberCounter->value(ProteinIntake::proteins);
}

const std::map<std::string, void (NumberCounterUpdater::*)()>& NumberCounterUpdater::Operations() {
  static const std::map<std::string, void (NumberCounterUpdater::*)()> operations = {
      {"setvalue", &NumberCounterUpdater::setvalue},
  };
  return operations;
}

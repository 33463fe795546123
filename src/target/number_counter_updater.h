// NumberCounterUpdater: the button operation that hands the current protein target to one
// NumberCounter, which then counts to it.
#pragma once

#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "target/number_counter.h"

class Engine;

class NumberCounterUpdater : public Component {
 public:
  Ref<::NumberCounter> NumberCounter{"NumberCounter"};

  // Reads ProteinIntake::proteins at the moment of the call.
  void setvalue();

  static const std::map<std::string, void (NumberCounterUpdater::*)()>& Operations();
};

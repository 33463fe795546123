// MeatScript: the two buttons that open the single-food converter scenes.
#pragma once

#include <map>
#include <string>

#include "platform/engine/component.h"

class MeatScript : public Component {
 public:
  void chicken();
  void beef();

  static const std::map<std::string, void (MeatScript::*)()>& Operations();
};

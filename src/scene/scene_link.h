// SceneLink: a button's way to another scene, by name (the results screen's way back to
// the diary). An unknown name is reported by the engine when the load is due.
#pragma once

#include <map>
#include <string>

#include "platform/engine/component.h"

class SceneLink : public Component {
 public:
  std::string sceneName;

  void Open();

  static const std::map<std::string, void (SceneLink::*)()>& Operations();
};

// GameObjectLoader: when it first becomes active, reads the position file written at the
// last orderly quit and creates an empty top-level object "Content" at that world position.
// No file is the first-run case and says nothing; a damaged file is logged as an error.
#pragma once

#include "platform/engine/component.h"

class GameObjectLoader : public Component {
 public:
  static constexpr const char* saveFileName = "gameobject_data.dat";

  void Start() override { LoadGameObjectData(); }

 private:
  void LoadGameObjectData();
};

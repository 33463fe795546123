// GameObjectSerializer: at an orderly quit, writes the world position of the diary's list
// container to the position file in the data directory, so the next start can read it back.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class GameObjectSerializer : public Component {
 public:
  static constexpr const char* saveFileName = "gameobject_data.dat";

  Ref<GameObject> listItemFolder{"listItemFolder"};

  void OnApplicationQuit() override { SaveGameObjectData(); }

 private:
  void SaveGameObjectData();
};

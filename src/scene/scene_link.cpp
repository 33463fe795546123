/*
 * Loads whichever scene sceneName holds at the time of the call; buttons reach it as "Open".
 */
#include "scene/scene_link.h"

#include "platform/engine/engine.h"

void SceneLink::Open() {
  GetEngine().LoadScene(sceneName);
}

const std::map<std::string, void (SceneLink::*)()>& SceneLink::Operations() {
  static const std::map<std::string, void (SceneLink::*)()> operations{
      {"Open", &SceneLink::Open},
  };
  return operations;
}

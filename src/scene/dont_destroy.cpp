/*
 * Claims a static reference in Awake; an object that finds it already held destroys itself
 * instead.
 */
#include "scene/dont_destroy.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

Ref<DontDestroy> DontDestroy::instance{"instance"};

void DontDestroy::Awake() {
  if (instance) {
    GetEngine().Destroy(&GetGameObject());
    return;
  }
  instance = this;
  GetEngine().MarkSurviveSceneLoads(&GetGameObject());
}

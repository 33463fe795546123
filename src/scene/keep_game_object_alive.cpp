/*
 * Marks a destroyed object to survive scene loads, but only while the shared quit flag is unset.
 */
#include "scene/keep_game_object_alive.h"

#include "platform/engine/engine.h"

bool KeepGameObjectAlive::isApplicationQuitting = false;

void KeepGameObjectAlive::OnApplicationQuit() {
  isApplicationQuitting = true;
}

void KeepGameObjectAlive::OnDestroy() {
  if (!isApplicationQuitting) {
    GetEngine().MarkSurviveSceneLoads(&GetGameObject());
  }
}

#include "app/app_scenes.h"

#include "app/diary_scene.h"
#include "platform/engine/engine.h"

void RegisterAppScenes(SceneRegistry& scenes, const AppSettings& settings) {
  scenes.Add(kStartScene, [settings](Engine& engine) { BuildDiaryScene(engine, settings); });
}

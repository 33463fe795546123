#include "app/app_scenes.h"

#include "platform/engine/engine.h"

#if __has_include("app/diary_scene.h")
#include "app/diary_scene.h"
#define PD_HAS_DIARY 1
#endif

void RegisterAppScenes(SceneRegistry& scenes, const AppSettings& settings) {
#ifdef PD_HAS_DIARY
  scenes.Add(kStartScene, [settings](Engine& engine) { BuildDiaryScene(engine, settings); });
#else
  (void)settings;
  scenes.Add(kStartScene, [](Engine& engine) { engine.CreateObject("firstCanvas"); });
#endif
}

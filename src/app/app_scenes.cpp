#include "app/app_scenes.h"

#include "app/diary_scene.h"
#include "app/scene_layouts.h"
#include "platform/engine/engine.h"

void RegisterAppScenes(SceneRegistry& scenes, const AppSettings& settings) {
  scenes.Add(kStartScene, [settings](Engine& engine) {
    DiaryLayout diary = BuildDiaryScene(engine, settings);
    AddConverterButtons(engine, diary.firstCanvas);
    BuildFeaturedFoods(engine, diary.canvasFoodCategories);
    AttachPositionFile(engine, diary.listItemFolder);
  });
  RegisterConverterScenes(scenes);
}

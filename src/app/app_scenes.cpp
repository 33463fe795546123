/*
 * Registers the start scene as a builder function and then the converter scenes. The builder keeps
 * its own copies of the settings and of the table pointers, so the tables themselves must outlive
 * it. BuildDiaryScene comes first because the later steps add to the layout it returns, and what
 * the history, corrections and hints steps return is passed on to the steps after them.
 */
#include "app/app_scenes.h"

#include "app/corrections_layout.h"
#include "app/day_relog_layout.h"
#include "app/diary_scene.h"
#include "app/food_panel_hints.h"
#include "app/glance_layout.h"
#include "app/history_layout.h"
#include "app/line_edit_layout.h"
#include "app/recent_foods_layout.h"
#include "app/scene_layouts.h"
#include "app/search_layout.h"
#include "app/target_layout.h"
#include "diary/calculator.h"
#include "platform/engine/engine.h"

void RegisterAppScenes(SceneRegistry& scenes, const AppSettings& settings, AppTables tables) {
  scenes.Add(kStartScene, [settings, tables](Engine& engine) {
    DiaryLayout diary = BuildDiaryScene(engine, settings);
    BuildTargetLayout(engine, diary.firstCanvas, &calculator::Ck1);
    // Must come before the corrections, which set a callback on the recorder; they accept a null
    // one.
    DayRecorder* recorder = BuildHistoryLayout(engine, diary, tables.archive);
    DiaryCorrections* corrections =
        BuildCorrectionsLayout(engine, diary, tables.lineProteins, recorder);
    BuildGlanceLayout(engine, diary, tables.archive);
    BuildDayRelogLayout(engine, diary, tables.archive);
    AmountHints* hints = BuildFoodPanelHints(engine, diary);
    ConfirmThroughHints(diary, *hints);
    AddConverterButtons(engine, diary.firstCanvas);
    BuildFeaturedFoods(engine, diary.categoriesGrid);
    // Last on the chooser, so its results lie over everything else there.
    BuildRecentFoodsLayout(engine, diary, corrections, tables.foods);
    BuildLineEditLayout(engine, diary, corrections, tables.foods);
    BuildSearchLayout(engine, diary, tables.foods);
    AttachPositionFile(engine, diary.listItemFolder);
  });
  RegisterConverterScenes(scenes);
}

// The scenes of the app, by name: "Diary" (the start scene), "CHICKEN", "BEEF" and
// "proteinsOfTheDay".
#pragma once

#include "app/app_settings.h"
#include "app/app_tables.h"
#include "platform/engine/scene_registry.h"

inline constexpr const char* kStartScene = "Diary";

// `tables` are the parts that keep tables in the store's file (each may be null).
void RegisterAppScenes(SceneRegistry& scenes, const AppSettings& settings, AppTables tables = {});

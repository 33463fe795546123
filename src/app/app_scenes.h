// The scenes of the app, by name: "Diary" (the start scene), "CHICKEN", "BEEF" and
// "proteinsOfTheDay".
#pragma once

#include "app/app_settings.h"
#include "platform/engine/scene_registry.h"

inline constexpr const char* kStartScene = "Diary";

class DayArchive;

// `archive` holds the past days (may be null: the history then stays empty).
void RegisterAppScenes(SceneRegistry& scenes, const AppSettings& settings,
                       DayArchive* archive = nullptr);

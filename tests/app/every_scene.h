// Builds each scene of the app in turn on an engine with headless services, in one language,
// and hands every object of each scene to a visitor: for tests that check all screens alike.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/app_scenes.h"
#include "platform/ads/scripted_ads.h"
#include "platform/engine/engine.h"
#include "platform/l10n/string_tables.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/memory_preference_store.h"

inline void ForEveryObjectOfEveryScene(
    StringTables& strings, const std::string& language,
    const std::function<void(const std::string& scene, GameObject& object)>& visit) {
  Engine engine;
  MemoryPreferenceStore prefs;
  LocaleNumbers numbers(language);
  ScriptedAds ads;
  Services& services = engine.GetServices();
  services.prefs = &prefs;
  services.strings = &strings;
  services.numbers = &numbers;
  services.ads = &ads;
  RegisterAppScenes(engine.Scenes(), {"unit", "keyword"});
  for (const char* scene : {kStartScene, "CHICKEN", "BEEF", "proteinsOfTheDay"}) {
    engine.LoadSceneNow(scene);
    engine.RunFrame(Engine::kFixedStep);
    engine.ForEachObject(Build::Waiting, [&](GameObject& object) { visit(scene, object); });
  }
}

// The whole app as the program starts it, headless, for the benchmarks that time it: started
// on a data directory to the end of its first frame, and its diary opened at the middle of
// its list as its button opens it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_runtime.h"
#include "app/app_scenes.h"
#include "app/app_values.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

// Null when the app did not start.
inline std::unique_ptr<AppRuntime> StartHeadlessApp(const std::filesystem::path& dataDirectory) {
  AppOptions options;
  options.dataDirectory = dataDirectory.string();
  options.locale = "en";
  options.headless = true;
  options.executableDirectory = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::string error;
  auto app = AppRuntime::Create(options, &error);
  if (!app) {
    return nullptr;
  }
  RegisterAppScenes(app->GetEngine().Scenes(), app->Settings(), app->Tables());
  RegisterAppValues(app->Values(), app->GetEngine());
  app->Start(kStartScene);
  app->GetEngine().RunFrame(Engine::kFixedStep);
  return app;
}

inline void ShowDiaryAtItsMiddle(Engine& engine) {
  for (Button* button : engine.FindComponents<Button>(Build::Waiting)) {
    if (button->Operation() == "DailyProteins" && button->GetGameObject().IsShown()) {
      button->Press();
      break;
    }
  }
  engine.RunFrame(Engine::kFixedStep);
  GameObject* list = engine.Find("listItemFolder");
  auto* view = list->GetComponent<ScrollView>();
  view->ScrollBy(-static_cast<float>(list->ChildCount() / 2) * view->Pitch());
}

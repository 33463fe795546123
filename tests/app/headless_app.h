// The whole app started headless for a test, as the program starts it for a play script (its
// past days and lines' proteins too): on `data`, in `locale`, with the store on the named
// SQLite VFS (empty for the system's own).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_runtime.h"
#include "app/app_scenes.h"
#include "app/app_values.h"

namespace headless_app {

inline std::unique_ptr<AppRuntime> Start(const std::filesystem::path& data,
                                         const std::string& locale,
                                         const std::string& storeVfs = std::string()) {
  AppOptions options;
  options.dataDirectory = data.string();
  options.locale = locale;
  options.headless = true;
  options.storeVfs = storeVfs;
  const char* binary = std::getenv("PD_BINARY_DIR");
  options.executableDirectory = std::filesystem::path(binary ? binary : ".") / "bin";
  std::string error;
  auto app = AppRuntime::Create(options, &error);
  EXPECT_NE(app, nullptr) << error;
  if (app) {
    RegisterAppScenes(app->GetEngine().Scenes(), app->Settings(), app->Tables());
    RegisterAppValues(app->Values(), app->GetEngine());
    app->Start(kStartScene);
  }
  return app;
}

}  // namespace headless_app

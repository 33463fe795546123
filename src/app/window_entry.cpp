/*
 * Hands the app runtime's engine and ads service to the window loop and to a screenshot callback.
 */
#include "app/window_entry.h"

#include "app/app_runtime.h"
#include "app/window_app.h"
#include "platform/render/screenshot.h"

int RunWindow(AppRuntime& app) {
  return RunWindowApp(app.GetEngine(), &app.Ads());
}

// The callback keeps a reference to `app`, which must outlive it.
PlayRunner::Screenshot MakeScreenshotter(AppRuntime& app) {
  return [&app](const std::string& file, const InputState& input, std::string* error) {
    return SaveScreenshot(app.GetEngine(), &app.Ads(), file, error, 1, AdWordsIn(app.GetEngine()),
                          &input);
  };
}

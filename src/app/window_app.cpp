/*
 * Opens the app's window with texts and minimum sizes taken from the screens' own sources, then
 * hands the engine to the window's loop. The exit status is 0 after the loop ends, or 1 if no
 * window opens.
 */
#include "app/window_app.h"

#include <iostream>
#include <string>

#include "app/screen_texts.h"
#include "app/theme.h"
#include "platform/render/window_loop.h"

AdWords AdWordsIn(Engine& engine) {
  return {ScreenText(engine, "adLabel"), ScreenText(engine, "adClose")};
}

int RunWindowApp(Engine& engine, AdsService* ads) {
  WindowLoop window;
  std::string error;
  WindowLoop::Options options;
  // Read once before opening, so the title and ad words stay in the language selected at that
  // moment.
  options.title = ScreenText(engine, "appTitle");
  options.adWords = AdWordsIn(engine);
  options.minWidth = theme::kMinWindowWidth;
  options.minHeight = theme::kMinWindowHeight;
  if (!window.Open(options, &error)) {
    std::cerr << "protein-diary: " << error << "\n"
              << "  (a play script runs without a display: protein-diary play SCRIPT)\n";
    return 1;
  }
  window.Run(engine, ads);
  return 0;
}

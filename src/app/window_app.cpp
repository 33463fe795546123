#include "app/window_app.h"

#include <iostream>
#include <string>

#include "platform/render/window_loop.h"

int RunWindowApp(Engine& engine, AdsService* ads) {
  WindowLoop window;
  std::string error;
  if (!window.Open(WindowLoop::Options{}, &error)) {
    std::cerr << "protein-diary: " << error << "\n"
              << "  (a play script runs without a display: protein-diary play SCRIPT)\n";
    return 1;
  }
  window.Run(engine, ads);
  return 0;
}

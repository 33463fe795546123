/*
 * Gives a build without a renderer its answers: running fails with 1, the screenshotter is null.
 */
#include <iostream>

#include "app/window_entry.h"

int RunWindow(AppRuntime& /*app*/) {
  std::cerr << "protein-diary: this build has no window; run a play script instead:\n"
               "  protein-diary play SCRIPT\n";
  return 1;
}

PlayRunner::Screenshot MakeScreenshotter(AppRuntime& /*app*/) {
  return nullptr;
}

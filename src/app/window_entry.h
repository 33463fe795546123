// The program's window and screenshots, when it is built with a renderer; a build without
// one (the sanitizer and fuzzing trees) says so instead.
#pragma once

#include "app/play_runner.h"

class AppRuntime;

int RunWindow(AppRuntime& app);
PlayRunner::Screenshot MakeScreenshotter(AppRuntime& app);

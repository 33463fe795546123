// The app in its window: opens it and runs the engine until the app quits.
#pragma once

class Engine;
class AdsService;

// Returns 0 after an orderly quit, 1 (with a message on standard error) when no window can be
// opened.
int RunWindowApp(Engine& engine, AdsService* ads);

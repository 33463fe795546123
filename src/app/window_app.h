// The app in its window: opens it and runs the engine until the app quits.
#pragma once

#include "platform/render/ad_words.h"

class Engine;
class AdsService;

// The words of the ad's controls in the selected language, from the Screens table.
AdWords AdWordsIn(Engine& engine);

// Returns 0 after an orderly quit, 1 (with a message on standard error) when no window can be
// opened.
int RunWindowApp(Engine& engine, AdsService* ads);

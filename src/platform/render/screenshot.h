// Screenshots: the current frame drawn with the software renderer into an offscreen surface
// and written as a PNG. No display and no video subsystem are needed, so play scripts and
// tests take them anywhere.
#pragma once

#include <filesystem>
#include <string>

#include "platform/render/ad_words.h"

class Engine;
class AdsService;
struct InputState;

// Draws the frame at `scale` times the 360 x 640 canvas, the ad's controls with `adWords`
// and what `input` shows (may be null); false with `error` set on failure.
bool SaveScreenshot(Engine& engine, AdsService* ads, const std::filesystem::path& png,
                    std::string* error, int scale = 1, const AdWords& adWords = {},
                    const InputState* input = nullptr);

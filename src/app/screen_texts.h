// The words on the screens (titles, captions, hints, food names), looked up by key in the
// "Screens" string table in the selected language. Layout code asks for them while it builds
// a scene, so a language switch shows on the screens the next time a scene is built. A key
// the table does not give (no bundles found, or a headless engine without string tables)
// falls back to the English text compiled into the program, so no screen is ever blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

class StringTables;

std::string ScreenText(Engine& engine, std::string_view key);
// The same from the given string tables (null: the English text).
std::string ScreenText(const StringTables* strings, std::string_view key);

// The text with its "{0}" replaced by `number` in the user's notation (LocaleNumbers).
std::string ScreenText(Engine& engine, std::string_view key, float number);
// `text`, a screen text already looked up, with its "{0}" replaced so.
std::string FillNumber(Engine& engine, std::string text, float number);

// The English text of `key`, empty for an unknown key.
std::string EnglishScreenText(std::string_view key);
// The catalogue foods' English names, by code - 1: how exports name a line's food.
const std::vector<std::string>& EnglishFoodNames();

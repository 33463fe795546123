// Picks the user's language from the process environment the way POSIX programs do:
// LC_ALL, then LC_MESSAGES, then LANG, the first one set and non-empty. The codeset
// (".UTF-8") and modifier ("@euro") are dropped; "C", "POSIX" or nothing at all mean English.
#pragma once

#include <string>
#include <string_view>

std::string LanguageFromEnvironment();

// The language part of one locale value such as "de_AT.UTF-8@euro" -> "de_AT".
std::string LanguageFromLocaleName(std::string_view value);

// The order in which string tables are searched for a language tag: the tag itself, each
// shorter tag made by dropping its last "_" part, then "root" (English). "de-AT" is read as
// "de_AT"; an empty tag or one with characters outside letters, digits and "_" gives root
// alone, so a stray tag can never name a file outside the bundle directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::string NormaliseLanguageTag(std::string_view tag);
std::vector<std::string> LocaleChain(std::string_view tag);

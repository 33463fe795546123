// The platform services that components reach through their engine. The program wires the
// concrete services (or their headless twins in tests); any of them may be absent.
#pragma once

#include <filesystem>

class PreferenceStore;
class StringTables;
class LocaleNumbers;
class AdsService;
class WallClock;

struct Services {
  PreferenceStore* prefs = nullptr;
  StringTables* strings = nullptr;
  LocaleNumbers* numbers = nullptr;
  AdsService* ads = nullptr;
  // The local date and time; without one, what needs dates does without.
  const WallClock* clock = nullptr;
  std::filesystem::path dataDirectory;
};

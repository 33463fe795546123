// AdWords: the words on the full-screen ad's own controls, its tag and its close button, in
// the user's language. The app gives them; the English ones stand in until it does.
#pragma once

#include <string>

struct AdWords {
  std::string tag = "Ad";
  std::string close = "Close";
};

// Settings the program hands to the scenes it builds (the ad unit identifier and the ad
// request keyword among them); the values come from the ads service's settings.
#pragma once

#include <string>

struct AppSettings {
  std::string adUnitId;
  std::string adKeyword;
};

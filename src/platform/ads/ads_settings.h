// The ads settings the program is started with. The app hands the unit id and keyword to
// the diary controller from here, so neither is written into app logic.
#pragma once

#include <string>

struct AdsSettings {
  std::string adUnitId = "house-interstitial-1";
  std::string keyword = "protein";
  // House ads only: every load completes with an error, to exercise the app without ads.
  bool failLoads = false;
  // House ads only: how long a load takes on the worker thread.
  double loadDelaySeconds = 0.3;
};

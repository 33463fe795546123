// The ads settings the program is started with. The app hands the unit id and keyword to
// the diary controller from here, so neither is written into app logic.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct AdsSettings {
  std::string adUnitId = "house-interstitial-1";
  std::string keyword = "protein";
  // House ads only: every load completes with an error, to exercise the app without ads.
  bool failLoads = false;
  // House ads only: how long a load takes on the worker thread.
  double loadDelaySeconds = 0.3;
  // House ads only: the shortest time between two ads served, as networks cap how often one
  // user sees an ad; a load within it fails like a request with no ad to fill it. 0: no gap.
  double minGapSeconds = 120;
  // The promotions in the user's language, asked for once, at the first load, so only an app
  // that loads ads reads them; none (or an empty list): the English ones.
  std::function<std::vector<std::string>()> promotions;
};

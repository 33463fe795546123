// The interstitial ads service the app loads its ads from, plus what the app shell needs
// to keep a shown full-screen ad on top: whether it covers the screen (then the screen
// takes no input), what to draw for it, and the user's close action.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_request.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/load_ad_error.h"

class AdsService {
 public:
  // Receives the ad or null, and the load error or null.
  using LoadCallback =
      std::function<void(std::shared_ptr<InterstitialAd>, std::shared_ptr<LoadAdError>)>;

  virtual ~AdsService() = default;

  // When on, load results and ad events arrive on the engine's main thread.
  virtual void SetDeliverOnMainThread(bool on) = 0;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                LoadCallback callback) = 0;

  virtual bool CoversScreen() const = 0;
  // Called by the app once at the start of every engine frame.
  virtual void BeginFrame() {}
  virtual bool ShownAdCloseable() const = 0;
  virtual void CloseShownAd() = 0;
  // The text to draw over the whole screen while an ad covers it.
  virtual std::optional<std::string> ShownAdText() const = 0;
};

// A loaded full-screen ad. Handlers stay on the ad; every handler added runs on each
// raising of its event, in the order added. After Destroy() the ad raises no more events
// and cannot be shown.
#pragma once

#include <functional>
#include <memory>

#include "platform/ads/ad_error.h"
#include "platform/ads/response_info.h"

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;

  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual void AddClosedHandler(std::function<void()> handler) = 0;
  virtual void AddFailedHandler(std::function<void(const AdError&)> handler) = 0;
  // May be null.
  virtual std::shared_ptr<ResponseInfo> GetResponseInfo() const = 0;
};

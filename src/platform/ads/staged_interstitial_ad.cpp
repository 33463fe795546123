/*
 * Connects one loaded ad to the full-screen slot of the service that made it. The slot is held
 * weakly, so an ad kept longer than its service refuses to show.
 */
#include "platform/ads/staged_interstitial_ad.h"

#include "platform/log/log.h"

StagedInterstitialAd::StagedInterstitialAd(std::weak_ptr<AdStage> stage,
                                           std::shared_ptr<ResponseInfo> info, std::string text)
    : stage_(std::move(stage)), info_(std::move(info)), text_(std::move(text)) {}

bool StagedInterstitialAd::CanShowAd() const {
  // Read once, so that both comparisons see the same phase even if another thread changes it.
  const AdPhase phase = Phase();
  return !events_.Destroyed() && !stage_.expired() &&
         (phase == AdPhase::Ready || phase == AdPhase::ShowRequested);
}

void StagedInterstitialAd::Show() {
  if (events_.Destroyed()) {
    Log::Error("ads: a destroyed ad cannot be shown");
    return;
  }
  std::shared_ptr<AdStage> stage = stage_.lock();
  if (!stage) {
    Log::Error("ads: the ads service is gone, the ad cannot be shown");
    return;
  }
  // shared_from_this() requires the ad to be owned by a shared_ptr, as both services create it;
  // otherwise it throws.
  if (std::optional<std::string> error = stage->Present(shared_from_this())) {
    Log::Error("ads: cannot show the ad: " + *error);
  }
}

void StagedInterstitialAd::AddClosedHandler(std::function<void()> handler) {
  events_.AddClosed(std::move(handler));
}

void StagedInterstitialAd::AddFailedHandler(std::function<void(const AdError&)> handler) {
  events_.AddFailed(std::move(handler));
}

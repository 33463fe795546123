/*
 * Moves an ad through the one slot: Present fills it, BeginFrame lets a waiting ad cover the
 * screen, and Release empties it, with each step setting the ad's phase under the same mutex.
 */
#include "platform/ads/ad_stage.h"

#include "platform/ads/staged_interstitial_ad.h"

std::optional<std::string> AdStage::Present(const std::shared_ptr<StagedInterstitialAd>& ad) {
  std::lock_guard lock(mutex_);
  if (presented_ == ad) {
    // Shown again before it took over the screen: it already waits for the next frame.
    return std::nullopt;
  }
  if (presented_) {
    return "another ad is on screen";
  }
  // Release leaves an ad Done, so it cannot come back here.
  if (ad->Phase() != AdPhase::Ready) {
    return "this ad has already been shown";
  }
  presented_ = ad;
  if (coverNextFrame_) {
    ad->SetPhase(AdPhase::ShowRequested);
  } else {
    ad->SetPhase(AdPhase::Showing);
    covering_ = true;
  }
  return std::nullopt;
}

void AdStage::BeginFrame() {
  std::lock_guard lock(mutex_);
  // covering_ keeps this to the first frame after Present.
  if (presented_ && !covering_) {
    presented_->SetPhase(AdPhase::Showing);
    covering_ = true;
  }
}

bool AdStage::Covers() const {
  std::lock_guard lock(mutex_);
  return covering_;
}

std::optional<std::string> AdStage::Text() const {
  std::lock_guard lock(mutex_);
  if (!covering_) {
    return std::nullopt;
  }
  // covering_ is set only while the slot is filled, so presented_ is not null here.
  return presented_->Text();
}

std::shared_ptr<StagedInterstitialAd> AdStage::Release() {
  std::lock_guard lock(mutex_);
  std::shared_ptr<StagedInterstitialAd> ad = std::move(presented_);
  presented_.reset();
  covering_ = false;
  if (ad) {
    ad->SetPhase(AdPhase::Done);
  }
  return ad;
}

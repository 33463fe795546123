/*
 * Holds back each load until a script completes it, and raises ad events on request.
 * LoadInterstitial adds to the back of pending_ and CompleteOldestLoad takes from the front; the
 * ads it makes share stage_, from which the raising methods release the shown one.
 */
#include "platform/ads/scripted_ads.h"

#include "platform/ads/load_ad_error.h"
#include "platform/ads/staged_interstitial_ad.h"
#include "platform/log/log.h"

void ScriptedAds::Initialize(std::function<void()> onComplete) {
  ++initializeCalls_;
  if (onComplete) {
    onComplete();
  }
}

void ScriptedAds::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                   LoadCallback callback) {
  // Recorded before the callback is checked, so tests see an ignored load too.
  requests_.push_back({adUnitId, request.Keywords()});
  if (!callback) {
    Log::Error("ads: an interstitial load without a callback was ignored");
    return;
  }
  pending_.emplace_back(adUnitId, std::move(callback));
}

void ScriptedAds::CloseShownAd() {
  if (std::optional<std::string> error = RaiseClosed()) {
    Log::Error("ads: " + *error);
  }
}

std::optional<std::string> ScriptedAds::CompleteOldestLoad(bool success) {
  if (pending_.empty()) {
    return "no ad load is pending";
  }
  // Removed before the callback runs, so a callback may start another load without disturbing this
  // one.
  auto [adUnitId, callback] = std::move(pending_.front());
  pending_.pop_front();
  if (!success) {
    callback(nullptr, std::make_shared<LoadAdError>("scripted load failure"));
    return std::nullopt;
  }
  if (textSource_) {
    texts_ = textSource_();
    // Cleared so that the texts are asked for only once, even when the list came back empty.
    textSource_ = nullptr;
  }
  ++served_;
  const std::string number = std::to_string(served_);
  callback(
      std::make_shared<StagedInterstitialAd>(
          stage_, std::make_shared<ResponseInfo>("scripted ad #" + number + ", unit " + adUnitId),
          texts_.empty() ? "Scripted ad #" + number
                         : texts_[static_cast<std::size_t>(served_ - 1) % texts_.size()]),
      nullptr);
  return std::nullopt;
}

std::optional<std::string> ScriptedAds::RaiseClosed() {
  std::shared_ptr<StagedInterstitialAd> ad = stage_->Release();
  if (!ad) {
    return "no ad is shown";
  }
  // The stage has already released the ad here, so a second call without another shown ad reports
  // an error instead of raising the event twice.
  ad->Events().RaiseClosed();
  return std::nullopt;
}

std::optional<std::string> ScriptedAds::RaiseShowFailed() {
  std::shared_ptr<StagedInterstitialAd> ad = stage_->Release();
  if (!ad) {
    return "no ad is shown";
  }
  ad->Events().RaiseFailed(AdError("scripted show failure"));
  return std::nullopt;
}

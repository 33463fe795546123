// The interstitial ad both ads services hand out: its events, its response information,
// the text drawn while it covers the screen, and the service's full-screen slot (held
// weakly) that Show() puts it in. The service raises its events; nothing else does.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/ad_events.h"
#include "platform/ads/ad_phase.h"
#include "platform/ads/ad_stage.h"
#include "platform/ads/interstitial_ad.h"

class StagedInterstitialAd : public InterstitialAd,
                             public std::enable_shared_from_this<StagedInterstitialAd> {
 public:
  StagedInterstitialAd(std::weak_ptr<AdStage> stage, std::shared_ptr<ResponseInfo> info,
                       std::string text);

  bool CanShowAd() const override;
  // An ad that cannot be shown writes why to the error log and does nothing else.
  void Show() override;
  void Destroy() override { events_.Destroy(); }
  void AddClosedHandler(std::function<void()> handler) override;
  void AddFailedHandler(std::function<void(const AdError&)> handler) override;
  std::shared_ptr<ResponseInfo> GetResponseInfo() const override { return info_; }

  const std::string& Text() const { return text_; }
  AdEvents& Events() { return events_; }
  AdPhase Phase() const { return phase_.load(); }
  void SetPhase(AdPhase phase) { phase_.store(phase); }

 private:
  std::weak_ptr<AdStage> stage_;
  std::shared_ptr<ResponseInfo> info_;
  std::string text_;
  AdEvents events_;
  std::atomic<AdPhase> phase_{AdPhase::Ready};
};

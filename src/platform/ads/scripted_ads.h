// The ads service of play scripts and tests. Nothing happens by itself: a load stays
// pending until CompleteOldestLoad() (oldest first), and a shown ad's closed or failed
// event comes from RaiseClosed() / RaiseShowFailed(). Everything runs synchronously on the
// caller's thread, which is the main thread. A shown ad covers the screen from the next
// BeginFrame() on; before that it can still be shown and the screen still takes input.
// The calls the app made are recorded for tests to check.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ad_stage.h"
#include "platform/ads/ads_service.h"

class ScriptedAds : public AdsService {
 public:
  struct Request {
    std::string adUnitId;
    std::set<std::string> keywords;
  };

  // The texts its ads show in turn, asked for at the first ad served, so screenshots show
  // what a user would see; without any, "Scripted ad #N".
  explicit ScriptedAds(std::function<std::vector<std::string>()> texts = {})
      : textSource_(std::move(texts)) {}

  void SetDeliverOnMainThread(bool on) override { deliverOnMainThread_ = on; }
  // Calls onComplete at once.
  void Initialize(std::function<void()> onComplete) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                        LoadCallback callback) override;

  bool CoversScreen() const override { return stage_->Covers(); }
  void BeginFrame() override { stage_->BeginFrame(); }
  bool ShownAdCloseable() const override { return stage_->Covers(); }
  void CloseShownAd() override;
  std::optional<std::string> ShownAdText() const override { return stage_->Text(); }

  // Each returns why it could not, for the script's error line, or nothing on success.
  // The load callback and the event handlers run inside the call.
  std::optional<std::string> CompleteOldestLoad(bool success);
  std::optional<std::string> RaiseClosed();
  std::optional<std::string> RaiseShowFailed();

  bool DeliverOnMainThread() const { return deliverOnMainThread_; }
  int InitializeCalls() const { return initializeCalls_; }
  const std::vector<Request>& Requests() const { return requests_; }
  std::size_t PendingLoads() const { return pending_.size(); }

 private:
  std::shared_ptr<AdStage> stage_ = std::make_shared<AdStage>(true);
  std::function<std::vector<std::string>()> textSource_;
  std::vector<std::string> texts_;
  std::deque<std::pair<std::string, LoadCallback>> pending_;
  std::vector<Request> requests_;
  bool deliverOnMainThread_ = false;
  int initializeCalls_ = 0;
  int served_ = 0;
};

// The ads service of the window app: the app's own promotions, served locally. A load
// completes on a worker thread after the configured delay. With the main-thread option on,
// load results, Initialize's callback and ad events are handed to the engine's main-thread
// queue; with it off they run on the worker thread (events on the thread that caused them).
// A shown ad covers the screen at once, until the user closes it. Ads are served at most once
// in the settings' minimum gap; a load within it fails as a request that no ad fills.
//
// Destruction stops and joins the worker. A load whose delay has not passed by then is
// dropped: its callback never runs. A completion already running finishes first. Whatever
// was already posted to the queue holds no reference to the service and may run after it.
// The queue itself must outlive the service.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ads/ad_stage.h"
#include "platform/ads/ads_service.h"
#include "platform/ads/ads_settings.h"

class HouseAds : public AdsService {
 public:
  using PostToMainThread = std::function<void(std::function<void()>)>;
  using Clock = std::chrono::steady_clock;
  // What time it is, for the gap between two ads; called on the worker thread.
  using Now = std::function<Clock::time_point()>;

  // `now` defaults to the steady clock; tests pass their own.
  HouseAds(PostToMainThread postToMainThread, AdsSettings settings, Now now = {});
  ~HouseAds() override;
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  void SetDeliverOnMainThread(bool on) override { onMainThread_.store(on); }
  void Initialize(std::function<void()> onComplete) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                        LoadCallback callback) override;

  bool CoversScreen() const override { return stage_->Covers(); }
  bool ShownAdCloseable() const override { return stage_->Covers(); }
  void CloseShownAd() override;
  std::optional<std::string> ShownAdText() const override { return stage_->Text(); }

 private:
  // The promotions, asked for once; a load's job keeps its own share of them.
  std::shared_ptr<const std::vector<std::string>> Promotions();
  void Deliver(std::function<void()> event);
  void Enqueue(Clock::time_point due, std::function<void()> job);
  void CompleteLoad(const std::string& adUnitId, const std::string& keywords,
                    const std::vector<std::string>& promotions, const LoadCallback& callback);
  void Run();

  PostToMainThread post_;
  AdsSettings settings_;
  Clock::duration loadDelay_;
  Clock::duration minGap_;
  Now now_;
  std::shared_ptr<const std::vector<std::string>> promotions_;  // guarded by mutex_
  std::atomic<bool> onMainThread_{false};
  std::shared_ptr<AdStage> stage_ = std::make_shared<AdStage>(false);
  int served_ = 0;                               // worker thread only
  std::optional<Clock::time_point> lastServed_;  // worker thread only

  std::mutex mutex_;
  std::condition_variable wake_;
  // Jobs by due time; equal times keep their order of arrival.
  std::multimap<Clock::time_point, std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

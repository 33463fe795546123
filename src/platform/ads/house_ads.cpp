#include "platform/ads/house_ads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/ads/load_ad_error.h"
#include "platform/ads/staged_interstitial_ad.h"
#include "platform/log/log.h"

namespace {

constexpr std::array<std::string_view, 3> kPromotions = {
    "Protein Diary: every meal counted, every gram in view.",
    "Not sure how much protein you need? Answer the questionnaire for your daily target.",
    "Meat, fish, eggs, legumes and more: nine food groups, one daily total.",
};

// Keeps the delay a duration the clock can hold; a bad setting means "no delay".
std::chrono::steady_clock::duration LoadDelay(double seconds) {
  constexpr double kLongest = 3600.0;
  if (!std::isfinite(seconds) || seconds < 0.0) {
    Log::Error("ads: the house ads load delay must be a number of seconds >= 0; using 0");
    seconds = 0.0;
  }
  seconds = std::min(seconds, kLongest);
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

std::string JoinKeywords(const AdRequest& request) {
  std::string joined;
  for (const std::string& keyword : request.Keywords()) {
    joined += joined.empty() ? keyword : " " + keyword;
  }
  return joined;
}

}  // namespace

HouseAds::HouseAds(PostToMainThread postToMainThread, AdsSettings settings)
    : post_(std::move(postToMainThread)),
      settings_(std::move(settings)),
      loadDelay_(LoadDelay(settings_.loadDelaySeconds)) {
  if (!post_) {
    Log::Error("ads: house ads have no main-thread queue; results arrive on the worker thread");
  }
  worker_ = std::thread([this] { Run(); });
}

HouseAds::~HouseAds() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void HouseAds::Initialize(std::function<void()> onComplete) {
  if (!onComplete) {
    return;
  }
  Enqueue(Clock::now(), [this, onComplete = std::move(onComplete)] { Deliver(onComplete); });
}

void HouseAds::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                LoadCallback callback) {
  if (!callback) {
    Log::Error("ads: an interstitial load without a callback was ignored");
    return;
  }
  Enqueue(Clock::now() + loadDelay_,
          [this, adUnitId, keywords = JoinKeywords(request), callback = std::move(callback)] {
            CompleteLoad(adUnitId, keywords, callback);
          });
}

void HouseAds::CloseShownAd() {
  std::shared_ptr<StagedInterstitialAd> ad = stage_->Release();
  if (!ad) {
    return;
  }
  Deliver([ad] { ad->Events().RaiseClosed(); });
}

void HouseAds::Deliver(std::function<void()> event) {
  if (onMainThread_.load() && post_) {
    post_(std::move(event));
  } else {
    event();
  }
}

void HouseAds::Enqueue(Clock::time_point due, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.emplace(due, std::move(job));
  }
  wake_.notify_all();
}

void HouseAds::CompleteLoad(const std::string& adUnitId, const std::string& keywords,
                            const LoadCallback& callback) {
  std::shared_ptr<InterstitialAd> ad;
  std::shared_ptr<LoadAdError> error;
  if (adUnitId.empty()) {
    error = std::make_shared<LoadAdError>("no ad unit id was given");
  } else if (adUnitId != settings_.adUnitId) {
    error = std::make_shared<LoadAdError>("no house ads for ad unit '" + adUnitId + "'");
  } else if (settings_.failLoads) {
    error = std::make_shared<LoadAdError>("no house ad available");
  } else {
    ++served_;
    std::string description = "house ad #" + std::to_string(served_) + ", unit " + adUnitId;
    if (!keywords.empty()) {
      description += ", keywords " + keywords;
    }
    ad = std::make_shared<StagedInterstitialAd>(
        stage_, std::make_shared<ResponseInfo>(std::move(description)),
        std::string(kPromotions[(served_ - 1) % kPromotions.size()]));
  }
  Deliver([callback, ad, error] { callback(ad, error); });
}

void HouseAds::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const Clock::time_point due = jobs_.begin()->first;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    std::function<void()> job = std::move(jobs_.begin()->second);
    jobs_.erase(jobs_.begin());
    // Unlocked, so a callback run here may start another load.
    lock.unlock();
    job();
    lock.lock();
  }
}

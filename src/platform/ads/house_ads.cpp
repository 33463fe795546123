/*
 * Serves the app's own promotions as interstitial ads from one worker thread. Initialize and
 * LoadInterstitial only queue a job with a due time; Run takes the earliest one out when it is due
 * and runs it unlocked. A load's job is CompleteLoad, which chooses an ad or an error and passes
 * the result to Deliver, where the thread for callbacks and close events is decided. mutex_ guards
 * the queue, the stop flag and the cached promotions, while the serving count and time need no
 * lock because only the worker uses them.
 */
#include "platform/ads/house_ads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string_view>

#include "platform/ads/load_ad_error.h"
#include "platform/ads/staged_interstitial_ad.h"
#include "platform/log/log.h"

namespace {

// Must not become empty: CompleteLoad takes an index modulo the number of texts, and these stand
// in when the settings give none.
constexpr std::array<std::string_view, 3> kPromotions = {
    "Protein Diary: every meal counted, every gram in view.",
    "Not sure how much protein you need? Answer the questionnaire for your daily target.",
    "Meat, fish, eggs, legumes and more: nine food groups, one daily total.",
};

// Keeps a setting a duration the clock can hold; a bad one is logged and `fallback` used.
std::chrono::steady_clock::duration Seconds(double seconds, double longest, double fallback,
                                            const char* what) {
  // NaN makes `seconds < 0.0` false, so it needs the finite test to be caught here.
  if (!std::isfinite(seconds) || seconds < 0.0) {
    std::ostringstream message;
    message << "ads: the house ads " << what << " must be a number of seconds >= 0; using "
            << fallback;
    Log::Error(message.str());
    seconds = fallback;
  }
  // Capped before the cast, because a value too large for the clock's integer ticks would make the
  // conversion undefined. A load delay of 1e12 becomes 3600 s.
  seconds = std::min(seconds, longest);
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

std::string SecondsText(std::chrono::steady_clock::duration duration) {
  std::ostringstream text;
  text << std::chrono::duration<double>(duration).count();
  return text.str();
}

std::string JoinKeywords(const AdRequest& request) {
  std::string joined;
  for (const std::string& keyword : request.Keywords()) {
    joined += joined.empty() ? keyword : " " + keyword;
  }
  return joined;
}

}  // namespace

// The durations read settings_, not the moved-from parameter, which works because settings_ is
// declared before them.
HouseAds::HouseAds(PostToMainThread postToMainThread, AdsSettings settings, Now now)
    : post_(std::move(postToMainThread)),
      settings_(std::move(settings)),
      loadDelay_(Seconds(settings_.loadDelaySeconds, 3600.0, 0.0, "load delay")),
      minGap_(Seconds(settings_.minGapSeconds, 86400.0, AdsSettings().minGapSeconds,
                      "minimum gap between ads")),
      now_(now ? std::move(now) : Now(&Clock::now)) {
  if (!post_) {
    Log::Error("ads: house ads have no main-thread queue; results arrive on the worker thread");
  }
  // Started last, when every member that Run uses has been constructed.
  worker_ = std::thread([this] { Run(); });
}

HouseAds::~HouseAds() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so that the worker cannot miss it between testing the flag and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void HouseAds::Initialize(std::function<void()> onComplete) {
  if (!onComplete) {
    return;
  }
  // Queued although it is due at once, so that onComplete does not run inside this call.
  Enqueue(Clock::now(), [this, onComplete = std::move(onComplete)] { Deliver(onComplete); });
}

void HouseAds::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                LoadCallback callback) {
  if (!callback) {
    Log::Error("ads: an interstitial load without a callback was ignored");
    return;
  }
  // Fetched on the caller's thread, so the settings' function does not run on the worker.
  std::shared_ptr<const std::vector<std::string>> promotions = Promotions();
  Enqueue(Clock::now() + loadDelay_,
          [this, adUnitId, keywords = JoinKeywords(request), promotions = std::move(promotions),
           callback = std::move(callback)] {
            CompleteLoad(adUnitId, keywords, *promotions, callback);
          });
}

// The mutex is held while the settings' function runs, so that function must not start a load
// itself: it would lock the same mutex again.
std::shared_ptr<const std::vector<std::string>> HouseAds::Promotions() {
  std::lock_guard lock(mutex_);
  if (!promotions_) {
    std::vector<std::string> texts;
    if (settings_.promotions) {
      texts = settings_.promotions();
    }
    if (texts.empty()) {
      texts.assign(kPromotions.begin(), kPromotions.end());
    }
    promotions_ = std::make_shared<const std::vector<std::string>>(std::move(texts));
  }
  return promotions_;
}

void HouseAds::CloseShownAd() {
  std::shared_ptr<StagedInterstitialAd> ad = stage_->Release();
  if (!ad) {
    return;
  }
  // The event holds the ad and not the service, so it may still run from the queue after the
  // service is gone.
  Deliver([ad] { ad->Events().RaiseClosed(); });
}

void HouseAds::Deliver(std::function<void()> event) {
  // The option is read when a result is delivered, not when the load was asked for, so switching
  // it also affects loads still waiting.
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
  // Needed even when other jobs wait: the new one may be due before the one the worker sleeps
  // towards, as an Initialize job is during a load's 0.3 s delay.
  wake_.notify_all();
}

void HouseAds::CompleteLoad(const std::string& adUnitId, const std::string& keywords,
                            const std::vector<std::string>& promotions,
                            const LoadCallback& callback) {
  std::shared_ptr<InterstitialAd> ad;
  std::shared_ptr<LoadAdError> error;
  if (adUnitId.empty()) {
    error = std::make_shared<LoadAdError>("no ad unit id was given");
  } else if (adUnitId != settings_.adUnitId) {
    error = std::make_shared<LoadAdError>("no house ads for ad unit '" + adUnitId + "'");
  } else if (settings_.failLoads) {
    error = std::make_shared<LoadAdError>("no house ad available");
  } else if (const Clock::time_point now = now_(); lastServed_ && now - *lastServed_ < minGap_) {
    error = std::make_shared<LoadAdError>("no house ad available: at most one every " +
                                          SecondsText(minGap_) + " s");
  } else {
    // Only a served ad restarts the gap; failed loads leave it alone. With 120 s, after an ad at 0
    // s a load completing at 119 s fails and one at 120 s is served.
    lastServed_ = now;
    ++served_;
    std::string description = "house ad #" + std::to_string(served_) + ", unit " + adUnitId;
    if (!keywords.empty()) {
      description += ", keywords " + keywords;
    }
    // The texts take turns: of three, ad #1 gets index 0, ad #3 index 2 and ad #4 index 0 again.
    ad = std::make_shared<StagedInterstitialAd>(
        stage_, std::make_shared<ResponseInfo>(std::move(description)),
        promotions[static_cast<std::size_t>(served_ - 1) % promotions.size()]);
  }
  Deliver([callback, ad, error] { callback(ad, error); });
}

void HouseAds::Run() {
  std::unique_lock lock(mutex_);
  // Each wake-up starts the checks afresh, so a stop, an earlier job and a spurious wake-up all
  // need no special handling.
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
    // Taken out of the map before unlocking, so that jobs added meanwhile meet a queue without
    // this one.
    std::function<void()> job = std::move(jobs_.begin()->second);
    jobs_.erase(jobs_.begin());
    // Unlocked, so a callback run here may start another load.
    lock.unlock();
    job();
    lock.lock();
  }
}

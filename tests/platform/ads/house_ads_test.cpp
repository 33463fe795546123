/*
 * Exercises the house ads service from the test's own thread, with a hand-drained queue in place
 * of the main thread. A load waits out its delay and then hands its callback either an ad or an
 * error: through the queue when main-thread delivery is on, otherwise directly on the service's
 * worker. Showing an ad covers the screen until the service is told to close it, which raises the
 * ad's closed handlers, again through the queue or at once. The queue must be declared before the
 * service, because the poster it hands out points back into it.
 */
#include "platform/ads/house_ads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/ads/log_capture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Stands in for the engine's main-thread queue: the test thread drains it.
class TestQueue {
 public:
  void Post(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      work_.push_back(std::move(work));
    }
    posted_.notify_all();
  }

  HouseAds::PostToMainThread Poster() {
    return [this](std::function<void()> work) { Post(std::move(work)); };
  }

  // Runs posted work on this thread until done() holds. The bound only keeps a broken
  // service from hanging the test; it is far above any delay used here.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (!WaitForWork(deadline)) {
        // Time is up with nothing posted; done() is asked once more because the condition may have
        // come true without any posted work.
        return done();
      }
      RunAll();
    }
    return true;
  }

  bool WaitForWork() {
    return WaitForWork(std::chrono::steady_clock::now() + std::chrono::seconds(5));
  }

  // Takes the whole queue under the lock and runs it after letting go, so that work may post again
  // without deadlocking on the mutex. What is posted meanwhile stays for the next call.
  void RunAll() {
    std::deque<std::function<void()>> work;
    {
      std::lock_guard lock(mutex_);
      work.swap(work_);
    }
    for (auto& item : work) {
      item();
    }
  }

  std::size_t Size() {
    std::lock_guard lock(mutex_);
    return work_.size();
  }

 private:
  bool WaitForWork(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The predicate makes this return at once for work posted before the wait began, and it
    // ignores spurious wake-ups. The result is false only when the deadline passes with the queue
    // still empty.
    return posted_.wait_until(lock, deadline, [this] { return !work_.empty(); });
  }

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> work_;
};

// Holds what one load delivered. The callback writes from whichever thread delivers it and points
// back to this object, which must therefore live until the callback has run; the mutex guards the
// fields.
struct LoadResult {
  std::mutex mutex;
  std::condition_variable arrival;
  bool arrived = false;
  std::thread::id thread;
  std::shared_ptr<InterstitialAd> ad;
  std::shared_ptr<LoadAdError> error;

  AdsService::LoadCallback Callback() {
    return [this](std::shared_ptr<InterstitialAd> loaded, std::shared_ptr<LoadAdError> failure) {
      std::lock_guard lock(mutex);
      arrived = true;
      thread = std::this_thread::get_id();
      ad = std::move(loaded);
      error = std::move(failure);
      arrival.notify_all();
    };
  }

  // For results that do not come through the queue; bounded only against hanging.
  bool WaitArrived() {
    std::unique_lock lock(mutex);
    return arrival.wait_for(lock, std::chrono::seconds(5), [this] { return arrived; });
  }

  bool Arrived() {
    std::lock_guard lock(mutex);
    return arrived;
  }
};

AdsSettings QuickSettings() {
  AdsSettings settings;
  settings.loadDelaySeconds = 0.01;
  return settings;
}

}  // namespace

TEST(HouseAdsTest, MainThreadOptionDeliversLoadInitAndClosedThroughTheQueue) {
  TestQueue queue;
  const AdsSettings settings = QuickSettings();
  HouseAds ads(queue.Poster(), settings);
  const std::thread::id mainThread = std::this_thread::get_id();

  ads.SetDeliverOnMainThread(true);
  // A default thread id stands for no thread, so comparing with it tells whether the init callback
  // has run.
  std::thread::id initThread;
  ads.Initialize([&] { initThread = std::this_thread::get_id(); });
  LoadResult result;
  ads.LoadInterstitial(settings.adUnitId, AdRequest().AddKeyword(settings.keyword),
                       result.Callback());

  ASSERT_TRUE(queue.RunUntil([&] { return result.Arrived() && initThread != std::thread::id(); }));
  EXPECT_EQ(initThread, mainThread);
  EXPECT_EQ(result.thread, mainThread);
  ASSERT_NE(result.ad, nullptr);
  EXPECT_EQ(result.error, nullptr);
  EXPECT_EQ(result.ad->GetResponseInfo()->ToString(),
            "house ad #1, unit house-interstitial-1, keywords protein");

  std::vector<std::string> order;
  std::vector<std::thread::id> threads;
  // Two handlers show that they run in the order they were added. The tag is captured by value
  // because the loop variable is gone by the time the ad closes.
  for (std::string tag : {"first", "second"}) {
    result.ad->AddClosedHandler([&, tag] {
      order.push_back(tag);
      threads.push_back(std::this_thread::get_id());
    });
  }
  EXPECT_TRUE(result.ad->CanShowAd());
  EXPECT_FALSE(ads.CoversScreen());
  result.ad->Show();
  EXPECT_TRUE(ads.CoversScreen());
  EXPECT_TRUE(ads.ShownAdCloseable());
  EXPECT_THAT(ads.ShownAdText().value_or(""), HasSubstr("Protein Diary"));
  EXPECT_FALSE(result.ad->CanShowAd());

  // Closed from another thread, the event must still reach the handlers on the main thread.
  std::thread([&] { ads.CloseShownAd(); }).join();
  // The screen is free as soon as the ad is closed, while the handlers wait in the queue until
  // RunAll runs them on this thread.
  EXPECT_FALSE(ads.CoversScreen());
  EXPECT_THAT(order, IsEmpty());
  queue.RunAll();
  EXPECT_THAT(order, ElementsAre("first", "second"));
  EXPECT_THAT(threads, ElementsAre(mainThread, mainThread));
}

TEST(HouseAdsTest, WithoutTheOptionResultsArriveOnTheWorkerAndEventsAtOnce) {
  TestQueue queue;
  const AdsSettings settings = QuickSettings();
  HouseAds ads(queue.Poster(), settings);
  LoadResult result;
  ads.LoadInterstitial(settings.adUnitId, AdRequest(), result.Callback());

  // Waits on the result itself: nothing goes through the queue here, so RunUntil would have no
  // work to wake it.
  ASSERT_TRUE(result.WaitArrived());
  std::lock_guard lock(result.mutex);
  EXPECT_NE(result.thread, std::this_thread::get_id());
  EXPECT_EQ(queue.Size(), 0u);
  ASSERT_NE(result.ad, nullptr);

  int closed = 0;
  result.ad->AddClosedHandler([&] { ++closed; });
  result.ad->Show();
  ads.CloseShownAd();
  // Counted without draining the queue: the handler has already run when CloseShownAd returns.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads.CoversScreen());
}

TEST(HouseAdsTest, LoadsThatCannotServeAnAdReportAnError) {
  struct Case {
    bool failLoads;
    std::string unit;
    std::string message;
  };
  const Case cases[] = {
      {true, "house-interstitial-1", "no house ad available"},
      {false, "other-unit", "no house ads for ad unit 'other-unit'"},
      {false, "", "no ad unit id was given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TestQueue queue;
    AdsSettings settings = QuickSettings();
    settings.failLoads = c.failLoads;
    HouseAds ads(queue.Poster(), settings);
    ads.SetDeliverOnMainThread(true);
    LoadResult result;
    ads.LoadInterstitial(c.unit, AdRequest(), result.Callback());

    ASSERT_TRUE(queue.RunUntil([&] { return result.Arrived(); }));
    EXPECT_EQ(result.ad, nullptr);
    ASSERT_NE(result.error, nullptr);
    EXPECT_EQ(result.error->ToString(), c.message);
  }
}

TEST(HouseAdsTest, DestructionDropsALoadThatIsStillWaiting) {
  TestQueue queue;
  AdsSettings settings;
  // An hour's delay makes sure the load is still waiting when the service is destroyed, and the
  // destructor must not sit out that wait.
  settings.loadDelaySeconds = 3600;
  auto token = std::make_shared<int>(0);
  bool called = false;
  {
    HouseAds ads(queue.Poster(), settings);
    ads.SetDeliverOnMainThread(true);
    ads.LoadInterstitial(settings.adUnitId, AdRequest(),
                         [&called, token](std::shared_ptr<InterstitialAd>,
                                          std::shared_ptr<LoadAdError>) { called = true; });
  }
  queue.RunAll();
  EXPECT_FALSE(called);
  // The dropped callback was released, not leaked.
  EXPECT_EQ(token.use_count(), 1);
}

TEST(HouseAdsTest, ResultPostedBeforeDestructionStillArrivesButCannotShow) {
  LogCapture log;
  TestQueue queue;
  AdsSettings settings;
  settings.loadDelaySeconds = 0;
  // Declared outside the block because the callback writes to it after the service is gone.
  LoadResult result;
  {
    HouseAds ads(queue.Poster(), settings);
    ads.SetDeliverOnMainThread(true);
    ads.LoadInterstitial(settings.adUnitId, AdRequest(), result.Callback());
    // Waits until the result is posted but does not run it, so that it is delivered only after the
    // service's destruction.
    ASSERT_TRUE(queue.WaitForWork());
  }
  queue.RunAll();
  ASSERT_TRUE(result.Arrived());
  ASSERT_NE(result.ad, nullptr);
  EXPECT_FALSE(result.ad->CanShowAd());
  result.ad->Show();
  EXPECT_THAT(log.Lines(),
              ElementsAre("error: ads: the ads service is gone, the ad cannot be shown"));
}

TEST(HouseAdsTest, DestroyedAdRaisesNothingWhenClosed) {
  TestQueue queue;
  const AdsSettings settings = QuickSettings();
  HouseAds ads(queue.Poster(), settings);
  ads.SetDeliverOnMainThread(true);
  LoadResult result;
  ads.LoadInterstitial(settings.adUnitId, AdRequest(), result.Callback());
  ASSERT_TRUE(queue.RunUntil([&] { return result.Arrived(); }));
  ASSERT_NE(result.ad, nullptr);

  int closed = 0;
  result.ad->AddClosedHandler([&] { ++closed; });
  result.ad->Show();
  // Destroying a shown ad does not take it off the screen: the service still reports the screen as
  // covered until CloseShownAd, and the closed handler is not called.
  result.ad->Destroy();
  EXPECT_FALSE(result.ad->CanShowAd());
  EXPECT_TRUE(ads.CoversScreen());
  ads.CloseShownAd();
  queue.RunAll();
  EXPECT_FALSE(ads.CoversScreen());
  EXPECT_EQ(closed, 0);
}

// The gap between two ads is measured on the clock the service is given, so the test moves
// time instead of waiting for it.
TEST(HouseAdsTest, AnAdIsServedAtMostOnceInTheMinimumGap) {
  struct Step {
    int at;  // seconds after the first load
    bool served;
  };
  struct Case {
    double gap;
    std::vector<Step> steps;
  };
  // With a gap of 120 the ad at 0 blocks 119 and allows 120; the one at 120 blocks 150, only 30
  // seconds later, while 300 is 180 past it. The refusals at 0 and 119 do not restart the gap, or
  // 120 would be refused. The gap of 0.5 would let the second load at 0 through if it were cut to
  // whole seconds, and a gap of 0 refuses nothing.
  const Case cases[] = {
      {120, {{0, true}, {0, false}, {119, false}, {120, true}, {150, false}, {300, true}}},
      {0.5, {{0, true}, {0, false}, {1, true}}},
      {0, {{0, true}, {0, true}, {0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    TestQueue queue;
    AdsSettings settings = QuickSettings();
    settings.minGapSeconds = c.gap;
    // Atomic because the service may read its clock on its worker while the test sets the time.
    std::atomic<int> seconds{0};
    HouseAds ads(queue.Poster(), settings, [&seconds] {
      return HouseAds::Clock::time_point(std::chrono::hours(1) + std::chrono::seconds(seconds));
    });
    ads.SetDeliverOnMainThread(true);
    int served = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.at);
      seconds = step.at;
      LoadResult result;
      ads.LoadInterstitial(settings.adUnitId, AdRequest(), result.Callback());
      ASSERT_TRUE(queue.RunUntil([&] { return result.Arrived(); }));
      if (step.served) {
        ASSERT_NE(result.ad, nullptr);
        EXPECT_EQ(result.error, nullptr);
        // Only served ads take a number, so the refusals in between leave no holes in the count.
        EXPECT_EQ(result.ad->GetResponseInfo()->ToString(),
                  "house ad #" + std::to_string(++served) + ", unit house-interstitial-1");
      } else {
        EXPECT_EQ(result.ad, nullptr);
        ASSERT_NE(result.error, nullptr);
        // A stream writes 120 and 0.5 as the message does, where std::to_string would give
        // 120.000000.
        std::ostringstream gap;
        gap << c.gap;
        EXPECT_EQ(result.error->ToString(),
                  "no house ad available: at most one every " + gap.str() + " s");
      }
    }
  }
}

TEST(HouseAdsTest, PromotionsComeFromTheSettingsInTurnAndABadGapIsLogged) {
  LogCapture log;
  TestQueue queue;
  AdsSettings settings = QuickSettings();
  settings.minGapSeconds = -1;
  settings.promotions = [] { return std::vector<std::string>{"Erste", "Zweite"}; };
  std::atomic<int> hours{1};
  HouseAds ads(queue.Poster(), settings,
               [&hours] { return HouseAds::Clock::time_point(std::chrono::hours(hours)); });
  EXPECT_THAT(log.Lines(), ElementsAre("error: ads: the house ads minimum gap between ads must "
                                       "be a number of seconds >= 0; using 120"));
  ads.SetDeliverOnMainThread(true);
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    // Each load comes an hour after the last, well past the 120 seconds that replaced the bad gap,
    // so all three are served.
    hours = i + 1;
    LoadResult result;
    ads.LoadInterstitial(settings.adUnitId, AdRequest(), result.Callback());
    ASSERT_TRUE(queue.RunUntil([&] { return result.Arrived(); }));
    ASSERT_NE(result.ad, nullptr);
    result.ad->Show();
    shown.push_back(ads.ShownAdText().value_or(""));
    ads.CloseShownAd();
    queue.RunAll();
  }
  // Two promotions for three ads: the third load starts over with the first.
  EXPECT_THAT(shown, ElementsAre("Erste", "Zweite", "Erste"));
}

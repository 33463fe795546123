/*
 * Drives the calculator's category buttons against a scripted ad service and checks the log, the
 * visible panel and the number of ad requests. The fixture activates the calculator, which
 * requests one ad, and moves to the food chooser. Each test then decides when that load completes
 * and how a shown ad ends. A category opens at once when no ad is ready; otherwise it waits until
 * the ad closes or fails to show, and a new ad is requested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diary/calculator.h"
#include "diary/diary_fixture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kLoading = "log: Loading the interstitial ad.";
const std::string kShowing = "log: Showing interstitial ad.";
const std::string kClosed = "log: Interstitial Ad full screen content closed.";

class CalculatorAdsTest : public DiaryFixture {
 protected:
  void SetUp() override {
    DiaryFixture::SetUp();
    Build();
    Frame();
    c->FoodSelection();
    // The mark leaves out what activation logged, so Logged() returns only the lines that come
    // after it.
    mark = log.Lines().size();
  }
  Lines Logged() const {
    const Lines all = log.Lines();
    return Lines(all.begin() + static_cast<long>(mark), all.end());
  }
  // Completes the oldest pending request with success, so one must be pending. The mark then moves
  // past the line this logs.
  void LoadAd() {
    ASSERT_FALSE(ads.CompleteOldestLoad(true).has_value());
    mark = log.Lines().size();
  }
  std::size_t mark = 0;
};

TEST_F(CalculatorAdsTest, ActivationSetsUpTheServiceAndRequestsOneAd) {
  EXPECT_TRUE(ads.DeliverOnMainThread());
  EXPECT_EQ(ads.InitializeCalls(), 1);
  ASSERT_EQ(ads.Requests().size(), 1u);
  EXPECT_EQ(ads.Requests()[0].adUnitId, "unit-1");
  EXPECT_EQ(ads.Requests()[0].keywords, std::set<std::string>{"protein"});
  EXPECT_EQ(log.Lines(), Lines{kLoading});
  ASSERT_FALSE(ads.CompleteOldestLoad(true).has_value());
  EXPECT_EQ(log.Lines().back(),
            "log: Interstitial ad loaded with response : scripted ad #1, unit unit-1");
}

TEST_F(CalculatorAdsTest, CategoryOpensAtOnceWithoutAReadyAd) {
  c->CanvasFish();
  EXPECT_EQ(Shown(), Lines{"canvasFish"});
  EXPECT_TRUE(Logged().empty());

  ASSERT_FALSE(ads.CompleteOldestLoad(false).has_value());
  EXPECT_EQ(Logged(), Lines{"error: interstitial ad failed to load an ad with error : "
                            "scripted load failure"});
  c->Back();
  c->CanvasNuts();
  EXPECT_EQ(Shown(), Lines{"canvasNuts"});
  EXPECT_EQ(ads.Requests().size(), 1u);  // a failed load is not retried
}

struct FullScreenCase {
  const char* name;
  bool closed;
  Lines logged;
};

TEST_F(CalculatorAdsTest, ReadyAdShowsFirstAndTheCategoryOpensAfterIt) {
  const FullScreenCase cases[] = {
      {"closed", true, {kShowing, kClosed, kLoading}},
      {"failed to show", false, {kShowing, kLoading}},
  };
  for (const FullScreenCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Back returns to the chooser from the category the previous round opened, and LoadAd then
    // completes the request that round made when its ad ended.
    c->Back();
    LoadAd();
    const std::size_t requests = ads.Requests().size();
    c->CanvasDairy();
    // While the ad is up, this field holds the number of the waiting category, 4 for dairy; it is
    // 0 again once the category has opened.
    EXPECT_EQ(c->ads, 4);
    EXPECT_EQ(Shown(), Lines{"canvasFoodCategories"});
    ads.BeginFrame();
    ASSERT_TRUE(ads.CoversScreen());
    ASSERT_FALSE((test.closed ? ads.RaiseClosed() : ads.RaiseShowFailed()).has_value());
    EXPECT_EQ(Logged(), test.logged);
    EXPECT_EQ(Shown(), Lines{"canvasDairy"});
    EXPECT_EQ(c->ads, 0);
    EXPECT_EQ(ads.Requests().size(), requests + 1);
  }
}

// The closed line and the next request come from handlers that the category openers add. Called
// directly, ShowAd logs only that it shows the ad, and nothing follows when it closes.
TEST_F(CalculatorAdsTest, ShowAdDirectlyAddsNoHandlers) {
  c->ShowAd();
  EXPECT_EQ(Logged(), Lines{"error: Interstitial ad is not ready yet."});
  LoadAd();
  c->ShowAd();
  ASSERT_FALSE(ads.RaiseClosed().has_value());
  EXPECT_EQ(Logged(), Lines{kShowing});
  EXPECT_EQ(c->ads, 0);
  EXPECT_EQ(ads.Requests().size(), 1u);
  EXPECT_EQ(Shown(), Lines{"canvasFoodCategories"});
}

// Each opener adds its own handlers, so one closing runs both sets and leaves two loads pending.
// The second opener overwrites the waiting number, so only fish opens.
TEST_F(CalculatorAdsTest, SecondOpenerBeforeTheAdCoversRegistersTwice) {
  LoadAd();
  c->CanvasMeat();
  c->CanvasFish();
  EXPECT_EQ(c->ads, 7);
  ASSERT_FALSE(ads.RaiseClosed().has_value());
  EXPECT_EQ(Logged(), (Lines{kShowing, kShowing, kClosed, kLoading, kClosed, kLoading}));
  EXPECT_EQ(Shown(), Lines{"canvasFish"});
  EXPECT_EQ(c->ads, 0);
  EXPECT_EQ(ads.PendingLoads(), 2u);
  ASSERT_FALSE(ads.CompleteOldestLoad(true).has_value());
  ASSERT_FALSE(ads.CompleteOldestLoad(true).has_value());
  c->Back();
  c->CanvasEggs();  // the later ad is the one held, and it can be shown
  EXPECT_EQ(c->ads, 9);
}

}  // namespace

/*
 * Drives the scripted ads by hand: a test requests a load, completes it, shows the ad it got,
 * begins a frame so that the ad covers the screen, then raises the event that ends it. Loading and
 * recording events are shared by two helpers, the second writing each event as text into the
 * test's own vector. Completing a load or raising an event with nothing to act on returns a
 * message, whereas a refused show is logged, so tests that check refused shows hold a log capture.
 */
#include "platform/ads/scripted_ads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/log_capture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Loads one ad and completes it, as `ad loaded` does.
std::shared_ptr<InterstitialAd> LoadAd(ScriptedAds& ads) {
  // The callback writes here by reference, which works because completing the load runs it before
  // this function returns.
  std::shared_ptr<InterstitialAd> loaded;
  ads.LoadInterstitial("unit", AdRequest(),
                       [&](std::shared_ptr<InterstitialAd> ad, std::shared_ptr<LoadAdError>) {
                         loaded = std::move(ad);
                       });
  // This completes the oldest pending load, so call the helper only when none is pending. With an
  // earlier one waiting, that one would complete instead and `loaded` would stay null.
  EXPECT_EQ(ads.CompleteOldestLoad(true), std::nullopt);
  EXPECT_NE(loaded, nullptr);
  return loaded;
}

// Adds a closed and a failed handler that append "TAG closed" / "TAG failed: MESSAGE".
void Record(InterstitialAd& ad, std::vector<std::string>& events, const std::string& tag) {
  // The tag is copied because the handler runs after this function has returned; the vector is
  // held by reference and must outlive every raise.
  ad.AddClosedHandler([&events, tag] { events.push_back(tag + " closed"); });
  ad.AddFailedHandler([&events, tag](const AdError& error) {
    events.push_back(tag + " failed: " + error.ToString());
  });
}

}  // namespace

TEST(ScriptedAdsTest, RecordsTheCallsTheAppMakes) {
  ScriptedAds ads;
  bool initialized = false;
  ads.SetDeliverOnMainThread(true);
  ads.Initialize([&] { initialized = true; });
  // The request is recorded when the call is made, so the load is left pending and its callback
  // has nothing to do.
  ads.LoadInterstitial("unit-a", AdRequest().AddKeyword("protein"),
                       [](std::shared_ptr<InterstitialAd>, std::shared_ptr<LoadAdError>) {});

  EXPECT_TRUE(initialized);
  EXPECT_EQ(ads.InitializeCalls(), 1);
  EXPECT_TRUE(ads.DeliverOnMainThread());
  ASSERT_EQ(ads.Requests().size(), 1u);
  EXPECT_EQ(ads.Requests()[0].adUnitId, "unit-a");
  EXPECT_THAT(ads.Requests()[0].keywords, ElementsAre("protein"));
  EXPECT_EQ(ads.PendingLoads(), 1u);
}

TEST(ScriptedAdsTest, LoadsStayPendingAndCompleteOldestFirst) {
  ScriptedAds ads;
  std::vector<std::string> results;
  for (std::string unit : {"a", "b"}) {
    // The callback runs after the loop has ended, so it copies `unit` rather than referring to the
    // loop's variable.
    ads.LoadInterstitial(
        unit, AdRequest(),
        [&results, unit](std::shared_ptr<InterstitialAd> ad, std::shared_ptr<LoadAdError> error) {
          results.push_back(unit + ": " + (ad ? ad->GetResponseInfo()->ToString() : "no ad") +
                            " / " + (error ? error->ToString() : "no error"));
        });
  }
  EXPECT_THAT(results, IsEmpty());

  // The failure goes to "a" as the older load and the success to "b". The failed load uses up no
  // ad number, so b's ad is #1.
  EXPECT_EQ(ads.CompleteOldestLoad(false), std::nullopt);
  EXPECT_EQ(ads.CompleteOldestLoad(true), std::nullopt);
  EXPECT_EQ(ads.CompleteOldestLoad(true), "no ad load is pending");

  EXPECT_THAT(results, ElementsAre("a: no ad / scripted load failure",
                                   "b: scripted ad #1, unit b / no error"));
  EXPECT_EQ(ads.PendingLoads(), 0u);
}

TEST(ScriptedAdsTest, ShownAdCoversFromTheNextFrameUntilItsEventEndsIt) {
  struct Case {
    bool fail;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {false, {"first closed", "second closed"}},
      {true, {"first failed: scripted show failure", "second failed: scripted show failure"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail ? "show failed" : "closed");
    LogCapture log;
    ScriptedAds ads;
    std::shared_ptr<InterstitialAd> ad = LoadAd(ads);
    std::vector<std::string> events;

    // Two openers in one frame: each adds its handlers and shows the ad.
    Record(*ad, events, "first");
    // Showing only asks for the screen: until a frame begins nothing is covered, and the ad still
    // counts as showable.
    ad->Show();
    EXPECT_FALSE(ads.CoversScreen());
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_EQ(ads.ShownAdText(), std::nullopt);
    Record(*ad, events, "second");
    // A second show in the same frame is no error. The one line expected in the log at the end
    // comes from the show made after the ad was used up.
    ad->Show();

    ads.BeginFrame();
    EXPECT_TRUE(ads.CoversScreen());
    EXPECT_TRUE(ads.ShownAdCloseable());
    EXPECT_EQ(ads.ShownAdText(), "Scripted ad #1");
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_THAT(events, IsEmpty());

    // One raise reaches both openers, in the order they added their handlers, and ends the cover
    // whether the ad closed or failed.
    EXPECT_EQ(c.fail ? ads.RaiseShowFailed() : ads.RaiseClosed(), std::nullopt);
    EXPECT_THAT(events, c.expected);
    EXPECT_FALSE(ads.CoversScreen());
    EXPECT_FALSE(ad->CanShowAd());

    // The ad is used up: no second event, no second show.
    EXPECT_EQ(ads.RaiseClosed(), "no ad is shown");
    EXPECT_EQ(ads.RaiseShowFailed(), "no ad is shown");
    // This show is refused with a log line, and the frame after it must not bring the ad back.
    ad->Show();
    ads.BeginFrame();
    EXPECT_FALSE(ads.CoversScreen());
    EXPECT_THAT(events, c.expected);
    EXPECT_THAT(log.Lines(),
                ElementsAre("error: ads: cannot show the ad: this ad has already been shown"));
  }
}

TEST(ScriptedAdsTest, HandlersOfARaisingAllRunEvenWhenOneDestroysTheAd) {
  ScriptedAds ads;
  std::shared_ptr<InterstitialAd> ad = LoadAd(ads);
  std::vector<std::string> events;
  ad->AddClosedHandler([&] {
    events.push_back("first");
    // The ad is destroyed while its handlers are being run. The raise must still reach the second
    // one, so it cannot depend on the ad's handlers staying in place.
    ad->Destroy();
  });
  ad->AddClosedHandler([&] { events.push_back("second"); });
  ad->Show();
  ads.BeginFrame();

  EXPECT_EQ(ads.RaiseClosed(), std::nullopt);
  EXPECT_THAT(events, ElementsAre("first", "second"));
}

TEST(ScriptedAdsTest, DestroyedAdNeitherShowsNorRaisesEvents) {
  LogCapture log;
  ScriptedAds ads;
  std::vector<std::string> events;

  std::shared_ptr<InterstitialAd> early = LoadAd(ads);
  Record(*early, events, "early");
  early->Destroy();
  EXPECT_FALSE(early->CanShowAd());
  early->Show();
  ads.BeginFrame();
  EXPECT_FALSE(ads.CoversScreen());
  EXPECT_EQ(ads.RaiseClosed(), "no ad is shown");
  EXPECT_THAT(log.Lines(), ElementsAre("error: ads: a destroyed ad cannot be shown"));

  // Destroyed while on screen: the close still ends the cover, but nothing is raised.
  std::shared_ptr<InterstitialAd> late = LoadAd(ads);
  Record(*late, events, "late");
  late->Show();
  ads.BeginFrame();
  // Destroying the ad silences its handlers but does not free the screen. The raise below
  // therefore still finds a shown ad and returns no message, while `events` stays empty.
  late->Destroy();
  EXPECT_TRUE(ads.CoversScreen());
  EXPECT_EQ(ads.RaiseShowFailed(), std::nullopt);
  EXPECT_FALSE(ads.CoversScreen());
  EXPECT_THAT(events, IsEmpty());
}

TEST(ScriptedAdsTest, SecondAdCannotTakeTheScreenFromTheShownOne) {
  LogCapture log;
  ScriptedAds ads;
  std::shared_ptr<InterstitialAd> first = LoadAd(ads);
  std::shared_ptr<InterstitialAd> second = LoadAd(ads);
  first->Show();
  second->Show();
  ads.BeginFrame();

  EXPECT_EQ(ads.ShownAdText(), "Scripted ad #1");
  // The refused show does not use the second ad up; it can be shown later.
  EXPECT_TRUE(second->CanShowAd());
  EXPECT_THAT(log.Lines(), ElementsAre("error: ads: cannot show the ad: another ad is on screen"));

  ads.CloseShownAd();
  EXPECT_FALSE(ads.CoversScreen());
  // With nothing left to close, this call reports through the log, as it returns no message.
  ads.CloseShownAd();
  EXPECT_THAT(log.Lines().back(), HasSubstr("no ad is shown"));
}

TEST(ScriptedAdsTest, AdsShowTheGivenTextsInTurn) {
  ScriptedAds ads([] { return std::vector<std::string>{"Erste", "Zweite"}; });
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    // The test's pointer to the ad is gone at the end of this statement, yet the ad must still
    // cover the screen in the next frame.
    LoadAd(ads)->Show();
    ads.BeginFrame();
    // If no ad covered the screen, the empty text would fail the comparison below instead of
    // stopping the test here.
    shown.push_back(ads.ShownAdText().value_or(""));
    ads.CloseShownAd();
  }
  // Three ads share two texts, so the third starts again at the first.
  EXPECT_THAT(shown, ElementsAre("Erste", "Zweite", "Erste"));
}

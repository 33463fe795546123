// The one full-screen ad slot of an ads service. The service owns it; its ads hold it
// weakly, so an ad that outlives its service simply cannot be shown. Thread-safe.
// With coverNextFrame, an ad presented now covers the screen from the next BeginFrame()
// (until then it can still be shown again and the screen still takes input); otherwise
// it covers at once. Destroying the presented ad does not take it off the screen: it is
// still closed by the user, it just raises nothing then.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

class StagedInterstitialAd;

class AdStage {
 public:
  explicit AdStage(bool coverNextFrame) : coverNextFrame_(coverNextFrame) {}

  // Puts the ad in the slot; the error says why not.
  std::optional<std::string> Present(const std::shared_ptr<StagedInterstitialAd>& ad);
  void BeginFrame();
  bool Covers() const;
  std::optional<std::string> Text() const;
  // Empties the slot and returns the ad that was in it, or null.
  std::shared_ptr<StagedInterstitialAd> Release();

 private:
  const bool coverNextFrame_;
  mutable std::mutex mutex_;
  std::shared_ptr<StagedInterstitialAd> presented_;
  bool covering_ = false;
};

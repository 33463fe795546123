// The closed and failed handler lists of one ad, and whether the ad is destroyed.
// Thread-safe. A raising runs the handlers present when it starts, outside the lock, so a
// handler may add handlers or destroy the ad: the rest of that raising still runs (two
// handler pairs on one ad must both see the event), later raisings run nothing.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/ads/ad_error.h"

class AdEvents {
 public:
  void AddClosed(std::function<void()> handler);
  void AddFailed(std::function<void(const AdError&)> handler);
  void Destroy();
  bool Destroyed() const;

  void RaiseClosed();
  void RaiseFailed(const AdError& error);

 private:
  mutable std::mutex mutex_;
  bool destroyed_ = false;
  std::vector<std::function<void()>> closed_;
  std::vector<std::function<void(const AdError&)>> failed_;
};

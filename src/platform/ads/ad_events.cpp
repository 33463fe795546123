/*
 * Guards both handler lists and the destroyed flag with one mutex, so a raising tests the flag and
 * copies its list in one step.
 */
#include "platform/ads/ad_events.h"

#include "platform/log/log.h"

void AdEvents::AddClosed(std::function<void()> handler) {
  // Calling an empty std::function throws, so it is kept out of the list here.
  if (!handler) {
    Log::Error("ads: an empty closed handler was ignored");
    return;
  }
  std::lock_guard lock(mutex_);
  closed_.push_back(std::move(handler));
}

void AdEvents::AddFailed(std::function<void(const AdError&)> handler) {
  if (!handler) {
    Log::Error("ads: an empty failed handler was ignored");
    return;
  }
  std::lock_guard lock(mutex_);
  failed_.push_back(std::move(handler));
}

void AdEvents::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
}

bool AdEvents::Destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

void AdEvents::RaiseClosed() {
  std::vector<std::function<void()>> handlers;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) {
      return;
    }
    // The copy lets a handler add another without locking the mutex twice or changing the list
    // being walked.
    handlers = closed_;
  }
  for (const auto& handler : handlers) {
    handler();
  }
}

void AdEvents::RaiseFailed(const AdError& error) {
  std::vector<std::function<void(const AdError&)>> handlers;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) {
      return;
    }
    handlers = failed_;
  }
  for (const auto& handler : handlers) {
    handler(error);
  }
}

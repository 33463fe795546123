// The queue through which other threads hand work to the main thread. Post() may be called
// from any thread; the engine drains the queue at the start of every frame, on the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

class MainThreadQueue {
 public:
  void Post(std::function<void()> task);
  // Called, on the posting thread, after each Post: a window resting until its next event is
  // woken by it. Null for none.
  void SetWake(std::function<void()> wake);
  // Runs the tasks posted before this call, in the order posted. Tasks posted while draining
  // wait for the next drain. Returns how many ran.
  std::size_t Drain(const std::function<void(const std::function<void()>&)>& run);
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  std::function<void()> wake_;
};

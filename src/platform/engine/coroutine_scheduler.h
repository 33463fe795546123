// Runs the engine's timed steps: starts coroutines (their first step at once), resumes those
// whose wait has passed once per frame, and stops them by handle or by owner. An owner is
// whatever started the coroutine, known only by its address; a step that fails is handed to
// the failure report with its owner, and its coroutine ends there. A step may start and stop
// coroutines, its own included: a coroutine stopped while its step runs ends when the step
// returns, so a running frame is never destroyed under itself.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/engine/coroutine.h"

class CoroutineScheduler {
 public:
  using Owner = const void*;
  using FailureReport = std::function<void(Owner, std::exception_ptr)>;

  explicit CoroutineScheduler(FailureReport report) : report_(std::move(report)) {}
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
  ~CoroutineScheduler();

  CoroutineHandle Start(Owner owner, Coroutine coroutine, double now);
  void Stop(CoroutineHandle handle);
  void StopAllOf(Owner owner);
  // Resumes, once, every coroutine whose wait has passed by `now`; returns how many.
  std::size_t ResumeDue(double now);
  // When the next waiting coroutine is due, or infinity when none waits.
  double NextDue() const;
  bool IsRunning(CoroutineHandle handle) const;
  std::size_t RunningCount() const;
  // Destroys every coroutine frame without running it further.
  void Clear();

 private:
  struct Entry {
    std::uint64_t id;
    Owner owner;
    std::coroutine_handle<Coroutine::promise_type> handle;
    double resumeAt;
    bool running = false;
    bool stopRequested = false;
  };
  // Runs one step of entries_[index]; the entry is ended (its handle cleared) when the
  // coroutine finished, failed or was stopped meanwhile.
  void RunStep(std::size_t index, double now);
  void End(Entry& entry);
  // Drops ended entries, unless a step is running (its caller holds an index).
  void Sweep();

  FailureReport report_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int stepping_ = 0;
};

// Runs the engine's timed steps: starts coroutines (their first step at once), resumes those
// whose wait has passed once per frame, and stops them by handle or by owner.
#pragma once

#include <coroutine>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/coroutine.h"

class Component;

class CoroutineScheduler {
 public:
  CoroutineScheduler() = default;
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
  ~CoroutineScheduler();

  CoroutineHandle Start(Component* owner, Coroutine coroutine, double now);
  void Stop(CoroutineHandle handle);
  void StopAllOf(const Component* owner);
  // Resumes, once, every coroutine whose wait has passed by `now`.
  void ResumeDue(double now);
  bool IsRunning(CoroutineHandle handle) const;
  std::size_t RunningCount() const;
  // Destroys every coroutine frame without running it further.
  void Clear();

 private:
  struct Entry {
    std::uint64_t id;
    Component* owner;
    std::coroutine_handle<Coroutine::promise_type> handle;
    double resumeAt;
  };
  // Runs one step; returns false when the coroutine has finished (and has been destroyed).
  bool Step(Entry& entry, double now);
  void Sweep();

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

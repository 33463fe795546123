#include "platform/engine/coroutine_scheduler.h"

#include <algorithm>
#include <utility>

CoroutineScheduler::~CoroutineScheduler() {
  Clear();
}

void CoroutineScheduler::Clear() {
  for (Entry& entry : entries_) {
    if (entry.handle) {
      entry.handle.destroy();
    }
  }
  entries_.clear();
}

CoroutineHandle CoroutineScheduler::Start(Owner owner, Coroutine coroutine, double now) {
  Entry entry{nextId_++, owner, coroutine.Release(), now};
  if (!entry.handle) {
    return {};
  }
  CoroutineHandle result{entry.id};
  if (Step(entry, now)) {
    entries_.push_back(entry);
  }
  return result;
}

bool CoroutineScheduler::Step(Entry& entry, double now) {
  entry.handle.resume();
  auto& promise = entry.handle.promise();
  if (promise.error) {
    report_(entry.owner, std::exchange(promise.error, nullptr));
  }
  if (entry.handle.done()) {
    entry.handle.destroy();
    entry.handle = {};
    return false;
  }
  entry.resumeAt = now + promise.waitSeconds;
  return true;
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
  for (Entry& entry : entries_) {
    if (entry.id == handle.id && entry.handle) {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
}

void CoroutineScheduler::StopAllOf(Owner owner) {
  for (Entry& entry : entries_) {
    if (entry.owner == owner && entry.handle) {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
  Sweep();
}

void CoroutineScheduler::ResumeDue(double now) {
  // Coroutines started while resuming are appended and wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].handle && entries_[i].resumeAt <= now + 1e-9) {
      Entry entry = entries_[i];
      const bool running = Step(entry, now);
      // A step may have stopped this very coroutine, or started others (reallocating).
      if (entries_[i].handle) {
        entries_[i].resumeAt = entry.resumeAt;
        if (!running) {
          entries_[i].handle = {};
        }
      }
    }
  }
  Sweep();
}

void CoroutineScheduler::Sweep() {
  std::erase_if(entries_, [](const Entry& entry) { return !entry.handle; });
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return entry.id == handle.id && entry.handle; });
}

std::size_t CoroutineScheduler::RunningCount() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const Entry& entry) { return static_cast<bool>(entry.handle); });
}

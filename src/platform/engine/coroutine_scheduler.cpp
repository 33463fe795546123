/*
 * Keeps a list of coroutine frames it owns and steps them on the caller's clock. Start and
 * ResumeDue both go through RunStep, which reads from the promise how long to wait or which error
 * ended the step. Ending an entry only clears its handle; Sweep erases such entries once stepping_
 * is back to 0, so indexes held during nested steps stay valid.
 */
#include "platform/engine/coroutine_scheduler.h"

#include <algorithm>
#include <limits>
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
  auto handle = coroutine.Release();
  if (!handle) {
    return {};
  }
  // Listed before its first step, so the step can be stopped like any other.
  const std::uint64_t id = nextId_++;
  entries_.push_back({id, owner, handle, now});
  RunStep(entries_.size() - 1, now);
  Sweep();
  return {id};
}

void CoroutineScheduler::RunStep(std::size_t index, double now) {
  const auto handle = entries_[index].handle;
  entries_[index].running = true;
  ++stepping_;
  handle.resume();
  --stepping_;
  // Steps may have started coroutines, so the list may have moved.
  Entry& entry = entries_[index];
  entry.running = false;
  auto& promise = handle.promise();
  // Taken out before End destroys the frame, and the promise with it.
  std::exception_ptr error = std::exchange(promise.error, nullptr);
  if (handle.done() || entry.stopRequested) {
    End(entry);
  } else {
    // Counted from `now`, not from the old due time: a 0.5 s wait begun at 1.0 is due at 1.5.
    entry.resumeAt = now + promise.waitSeconds;
  }
  if (error) {
    report_(entry.owner, error);
  }
}

void CoroutineScheduler::End(Entry& entry) {
  if (entry.running) {
    entry.stopRequested = true;  // ended by RunStep once the step returns
    return;
  }
  // An ended entry can stay listed until a sweep, so ending it again must do nothing.
  if (entry.handle) {
    entry.handle.destroy();
    entry.handle = {};
  }
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
  for (Entry& entry : entries_) {
    if (entry.id == handle.id) {
      End(entry);
    }
  }
  Sweep();
}

void CoroutineScheduler::StopAllOf(Owner owner) {
  for (Entry& entry : entries_) {
    if (entry.owner == owner) {
      End(entry);
    }
  }
  Sweep();
}

std::size_t CoroutineScheduler::ResumeDue(double now) {
  // Coroutines started while resuming are appended and wait for the next frame.
  const std::size_t count = entries_.size();
  std::size_t resumed = 0;
  ++stepping_;  // holds the sweep until every due step has run
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& entry = entries_[i];
    // An earlier step in this loop may have ended this entry. The 1e-9 absorbs rounding in the
    // summed clock: a step due at 1.5 still runs at 1.4999999999.
    if (entry.handle && !entry.running && !entry.stopRequested && entry.resumeAt <= now + 1e-9) {
      RunStep(i, now);
      ++resumed;
    }
  }
  --stepping_;
  Sweep();
  return resumed;
}

double CoroutineScheduler::NextDue() const {
  double next = std::numeric_limits<double>::infinity();
  for (const Entry& entry : entries_) {
    if (entry.handle && !entry.stopRequested) {
      next = std::min(next, entry.resumeAt);
    }
  }
  return next;
}

void CoroutineScheduler::Sweep() {
  if (stepping_ == 0) {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.handle; });
  }
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    // A coroutine stopped from within its own step stops counting at once, though its frame lives
    // until the step returns.
    return entry.id == handle.id && entry.handle && !entry.stopRequested;
  });
}

std::size_t CoroutineScheduler::RunningCount() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const Entry& entry) { return entry.handle && !entry.stopRequested; });
}

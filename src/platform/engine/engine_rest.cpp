// The engine at rest: whether a frame would do anything new, and when something next waits
// for one, so that a window can sleep instead of running frames that change nothing.
#include <algorithm>
#include <limits>

#include "platform/engine/engine.h"

void Engine::NoteFrameEnd(std::size_t ran, bool ticked) {
  // Changes made between frames count for the next one.
  lastFrameQuiet_ = changes_.Count() == changesAtFrameEnd_ && ran == 0;
  changesAtFrameEnd_ = changes_.Count();
  // A handler's flag is taken by the next fixed tick; until one has run after the last
  // change, the frames go on.
  tickedSinceChange_ = lastFrameQuiet_ ? tickedSinceChange_ || ticked : false;
}

void Engine::TakeDueWake() {
  // This frame answers a wake that is due; whoever still waits asks again during it.
  if (wakeAt_ <= time_ + 1e-9) {
    wakeAt_ = std::numeric_limits<double>::infinity();
  }
}

namespace {

bool AllFollowChanges(const std::vector<Component*>& components) {
  return std::all_of(components.begin(), components.end(), [](const Component* component) {
    return component->IsDestroyed() || component->Class().followsChanges;
  });
}

}  // namespace

bool Engine::AtRest() const {
  return AllFollowChanges(updates_) && AllFollowChanges(fixedUpdates_) && lastFrameQuiet_ &&
         tickedSinceChange_ && changes_.Count() == changesAtFrameEnd_ && !quitRequested_ &&
         !hasPendingScene_ && destroyQueue_.empty() && pendingStart_.empty() &&
         mainThread_.Pending() == 0 && NextDue() > time_ + 1e-9;
}

double Engine::NextDue() const {
  return std::min(wakeAt_, coroutines_.NextDue());
}

void Engine::WakeAt(double time) {
  wakeAt_ = std::min(wakeAt_, time);
}

void Engine::PassRest(double seconds) {
  if (seconds > 0) {
    time_ += seconds;
  }
}

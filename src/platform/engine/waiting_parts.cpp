/*
 * Counts what waits and takes entries off the two lists. The index of a built entry is kept in its
 * BuiltParts, so it is dropped without a search, while a template is found by its address.
 */
#include "platform/engine/waiting_parts.h"

#include <algorithm>

#include "platform/engine/built_parts.h"
#include "platform/engine/game_object.h"
#include "platform/engine/verify.h"

std::size_t WaitingParts::Count() const {
  std::size_t count = built_.size();
  for (const Template& entry : templates_) {
    count += entry.clones;
  }
  return count;
}

WaitingParts::Shape WaitingParts::DropClone(const GameObject& original) {
  auto it = std::find_if(templates_.begin(), templates_.end(),
                         [&](const Template& entry) { return entry.original == &original; });
  PD_VERIFY(it != templates_.end(), "no clone of '" + original.Name() + "' waits to be dropped");
  // Copied out first, since erasing the entry with its last clone invalidates the iterator.
  const Shape shape = it->shape;
  if (--it->clones == 0) {
    templates_.erase(it);
  }
  return shape;
}

void WaitingParts::AddBuilt(GameObject& object, BuiltParts& parts) {
  parts.waitingAt_ = built_.size();
  built_.push_back({&object, &parts});
}

void WaitingParts::DropBuilt(BuiltParts& parts) {
  const std::size_t at = parts.waitingAt_;
  PD_VERIFY(at < built_.size() && built_[at].parts == &parts,
            "parts that do not wait are dropped from the waiting list");
  // The last one takes its place, so a scene's teardown costs one step a waiting object.
  built_[at] = built_.back();
  // With entries 0, 1, 2 and 0 dropped, entry 2 moves to 0 and its parts must learn the new index.
  built_[at].parts->waitingAt_ = at;
  built_.pop_back();
}

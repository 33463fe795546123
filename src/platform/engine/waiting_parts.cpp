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

const WaitingParts::Template* WaitingParts::Find(const GameObject& original) const {
  auto it = std::find_if(templates_.begin(), templates_.end(),
                         [&](const Template& entry) { return entry.original == &original; });
  return it == templates_.end() ? nullptr : &*it;
}

void WaitingParts::AddClone(const GameObject& original, Shape shape) {
  auto it = std::find_if(templates_.begin(), templates_.end(),
                         [&](const Template& entry) { return entry.original == &original; });
  if (it == templates_.end()) {
    templates_.push_back({&original, 1, shape});
  } else {
    ++it->clones;
  }
}

void WaitingParts::DropClone(const GameObject& original) {
  auto it = std::find_if(templates_.begin(), templates_.end(),
                         [&](const Template& entry) { return entry.original == &original; });
  PD_VERIFY(it != templates_.end(), "no clone of '" + original.Name() + "' waits to be dropped");
  if (--it->clones == 0) {
    templates_.erase(it);
  }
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
  built_[at].parts->waitingAt_ = at;
  built_.pop_back();
}

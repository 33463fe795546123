// Objects whose parts are made when first needed: a clone's top object at once, its children
// and components later, as they would have been made at its creation; or an object with
// parts that code builds when they are first needed.
#include <algorithm>
#include <cstddef>

#include "platform/engine/built_parts.h"
#include "platform/engine/clone_map.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace {

// The components a clone of `object` and its live children copies.
std::uint32_t CopiedComponents(const GameObject& object) {
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    count += object.ComponentAt(i)->Class().cloner ? 1 : 0;
  }
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed()) {
      count += CopiedComponents(*child);
    }
  }
  return count;
}

bool NamedBelow(const GameObject& object, std::string_view name) {
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed() && (child->Name() == name || NamedBelow(*child, name))) {
      return true;
    }
  }
  return false;
}

bool CarriesComponent(const GameObject& object, bool (*is)(const Component*)) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    if (is(object.ComponentAt(i))) {
      return true;
    }
  }
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed() && CarriesComponent(*child, is)) {
      return true;
    }
  }
  return false;
}

}  // namespace

GameObject* Engine::InstantiateDeferred(const GameObject& original, GameObject* parent,
                                        std::unique_ptr<DeferredParts> parts) {
  original.MakeParts();
  GameObject* copy = CopyTop(original, parent);
  if (copy->dead_) {
    return copy;  // made under an object already destroyed: it never needs its parts
  }
  auto it = std::find_if(waiting_.begin(), waiting_.end(),
                         [&](const Waiting& w) { return w.original == &original; });
  if (it == waiting_.end()) {
    // The template keeps its shape while clones wait, so its components are counted once.
    it = waiting_.insert(waiting_.end(), {&original, 0, CopiedComponents(original)});
  }
  ++it->clones;
  // The creation order its components would have had, kept for them.
  parts->original_ = &original;
  parts->firstSerial_ = nextSerial_;
  nextSerial_ += it->components;
  copy->deferred_ = std::move(parts);
  return copy;
}

GameObject* Engine::CreateDeferred(std::string name, GameObject* parent,
                                   std::unique_ptr<BuiltParts> parts) {
  GameObject* object = CreateObject(std::move(name), parent);
  if (!object->dead_) {
    parts->waitingAt_ = built_.size();
    object->deferred_ = std::move(parts);
    built_.push_back(object);
  }
  return object;
}

void Engine::StopWaiting(GameObject& object) {
  const GameObject* original = object.deferred_->original_;
  if (!original) {
    // The last one takes its place, so a scene's teardown costs one step a waiting object.
    const std::size_t at = static_cast<const BuiltParts&>(*object.deferred_).waitingAt_;
    built_[at] = built_.back();
    static_cast<BuiltParts&>(*built_[at]->deferred_).waitingAt_ = at;
    built_.pop_back();
    return;
  }
  auto it = std::find_if(waiting_.begin(), waiting_.end(),
                         [&](const Waiting& w) { return w.original == original; });
  if (it != waiting_.end() && --it->clones == 0) {
    waiting_.erase(it);
  }
}

void Engine::MakeDeferredParts(GameObject& object) {
  if (!object.deferred_) {
    return;
  }
  StopWaiting(object);
  // Taken first, so whatever the making asks of the object finds its parts being made.
  const std::unique_ptr<DeferredParts> parts = std::move(object.deferred_);
  if (object.dead_) {
    return;
  }
  if (!parts->original_) {  // built by code, not cloned
    ++building_;
    static_cast<BuiltParts&>(*parts).Build(object);
    EndBuilding();
    return;
  }
  const GameObject& original = *parts->original_;
  if (original.dead_) {
    return;
  }
  ++building_;
  for (const auto& child : original.children_) {
    if (!child->dead_) {
      CloneTree(*child, &object);
    }
  }
  const std::size_t mark = copiedRefs_.size();
  {
    RefBase::Collector collect(copiedRefs_);
    std::uint32_t serial = parts->firstSerial_;
    std::uint32_t* outer = std::exchange(partSerial_, &serial);
    CloneComponents(original, object);
    partSerial_ = outer;
  }
  const CloneMap map(original, object);
  for (std::size_t i = mark; i < copiedRefs_.size(); ++i) {
    copiedRefs_[i]->Remap(map);
  }
  copiedRefs_.resize(mark);
  parts->Made(object);
  EndBuilding();
}

void Engine::MakeAllDeferredOf(const GameObject* original) {
  std::vector<GameObject*> clones;
  ForEachMadeObject([&](GameObject& object) {
    if (object.deferred_ && object.deferred_->original_ == original) {
      clones.push_back(&object);
    }
  });
  for (GameObject* clone : clones) {
    MakeDeferredParts(*clone);
  }
  // A clone out of the tree (made under an object that then went) waits no more either.
  std::erase_if(waiting_, [&](const Waiting& w) { return w.original == original; });
}

void Engine::MakeDeferredNamed(std::string_view name) {
  MakeDeferredWhere([name](const GameObject& original) { return NamedBelow(original, name); });
  MakeBuiltWhere([name](const BuiltParts& parts) { return parts.Carries(name); });
}

void Engine::MakeDeferredWith(bool (*is)(const Component*)) {
  MakeDeferredWhere([is](const GameObject& original) { return CarriesComponent(original, is); });
  MakeBuiltWhere([is](const BuiltParts& parts) {
    const auto kinds = parts.Kinds();
    return std::any_of(kinds.begin(), kinds.end(), is);
  });
}

void Engine::MakeBuiltWhere(const std::function<bool(const BuiltParts&)>& carries) {
  std::vector<GameObject*> found;
  for (GameObject* object : built_) {
    if (carries(static_cast<const BuiltParts&>(*object->deferred_))) {
      found.push_back(object);
    }
  }
  for (GameObject* object : found) {
    MakeDeferredParts(*object);
  }
}

void Engine::MakeAllBuilt() {
  while (!built_.empty()) {
    MakeDeferredParts(*built_.front());
  }
}

void Engine::MakeDeferredWhere(const std::function<bool(const GameObject&)>& carries) {
  std::vector<const GameObject*> found;
  for (const Waiting& w : waiting_) {
    if (carries(*w.original)) {
      found.push_back(w.original);
    }
  }
  for (const GameObject* original : found) {
    MakeAllDeferredOf(original);
  }
}

void Engine::MakeClonesOutliving(const GameObject& original) {
  auto it = std::find_if(waiting_.begin(), waiting_.end(),
                         [&](const Waiting& w) { return w.original == &original; });
  if (it == waiting_.end()) {
    return;
  }
  std::vector<GameObject*> outliving;
  ForEachMadeObject([&](GameObject& object) {
    if (object.deferred_ && object.deferred_->original_ == &original && object.destroyCall_ == 0) {
      outliving.push_back(&object);
    }
  });
  for (GameObject* clone : outliving) {
    MakeDeferredParts(*clone);
  }
}

/*
 * Finds the counterpart of an original's object or component in its clone by position, without a
 * stored table. An object's search climbs its parents to the cloned root, then follows child
 * indexes down as the recursion returns; a component is found through its owner. Objects outside
 * the original end in null.
 */
#include "platform/engine/clone_map.h"

#include <cstddef>

#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"

namespace {

// The position of `object` among the children a clone copies: its live siblings before it.
std::size_t ClonedIndex(const GameObject& object) {
  const GameObject& parent = *object.Parent();
  std::size_t index = 0;
  for (std::size_t i = 0; i < parent.ChildCount() && parent.Child(i) != &object; ++i) {
    index += parent.Child(i)->IsDestroyed() ? 0 : 1;
  }
  return index;
}

}  // namespace

GameObject* CloneMap::Find(const GameObject* object) const {
  if (object == &original_) {
    return &clone_;
  }
  if (!object || !object->Parent() || object->IsDestroyed()) {
    return nullptr;
  }
  GameObject* parent = Find(object->Parent());
  if (!parent) {
    return nullptr;
  }
  // Destroyed children are not in the clone, so they must not count: after one destroyed and one
  // live sibling the index is 1, not 2.
  const std::size_t index =
      object->Parent()->hasDeadChild_ ? ClonedIndex(*object) : object->IndexInParent();
  return index < parent->ChildCount() ? parent->Child(index) : nullptr;
}

Component* CloneMap::Find(const Component* component) const {
  if (!component) {
    return nullptr;
  }
  const GameObject& owner = component->GetGameObject();
  GameObject* clone = Find(&owner);
  if (!clone) {
    return nullptr;
  }
  // Components that cannot be copied are left out of the clone.
  std::size_t index = 0;
  for (const auto& own : owner.components_) {
    if (own.get() == component) {
      return index < clone->components_.size() ? clone->components_[index].get() : nullptr;
    }
    // If the second of three components has no cloner, the third is at index 1 in the clone.
    index += own->Class().cloner ? 1 : 0;
  }
  return nullptr;
}

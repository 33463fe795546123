// The correspondence between a template's objects and components and their clones, handed
// to each cloned component so references into the template point into the clone instead.
#pragma once

#include <unordered_map>

#include "platform/engine/ref.h"

class GameObject;
class Component;

class CloneMap {
 public:
  void Add(const GameObject* original, GameObject* clone) { objects_[original] = clone; }
  void Add(const Component* original, Component* clone) { components_[original] = clone; }

  GameObject* Find(const GameObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? nullptr : it->second;
  }
  Component* Find(const Component* original) const {
    auto it = components_.find(original);
    return it == components_.end() ? nullptr : it->second;
  }

  // Points `ref` at the clone of its target when the target was part of the clone.
  template <class T>
  void Remap(Ref<T>& ref) const {
    if (T* target = ref.Get()) {
      if (auto* clone =
              Find(static_cast<const std::conditional_t<std::is_base_of_v<GameObject, T>,
                                                        GameObject, Component>*>(target))) {
        ref.Set(static_cast<T*>(clone));
      }
    }
  }

 private:
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

// The correspondence between a template's objects and components and their clones, with
// which the engine points the references copied with a clone into the clone instead.
#pragma once

#include <unordered_map>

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

 private:
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

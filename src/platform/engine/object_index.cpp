#include "platform/engine/object_index.h"

#include <typeinfo>

void ObjectIndex::Add(GameObject* object) {
  auto it = names_.find(std::string_view(object->Name()));
  if (it == names_.end()) {
    it = names_.emplace(object->Name(), std::vector<GameObject*>()).first;
  }
  it->second.push_back(object);
}

void ObjectIndex::Renamed(GameObject* object, std::string_view previous) {
  if (auto it = names_.find(previous); it != names_.end()) {
    std::erase(it->second, object);
    if (it->second.empty()) {
      names_.erase(it);
    }
  }
  // A renamed object joins its new name's objects at the end, as if made now.
  Add(object);
}

void ObjectIndex::Add(Component* component) {
  types_[std::type_index(typeid(*component))].push_back(component);
}

const std::vector<GameObject*>* ObjectIndex::Named(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : &it->second;
}

void ObjectIndex::Sweep() {
  for (auto it = names_.begin(); it != names_.end();) {
    std::erase_if(it->second, [](const GameObject* object) { return object->IsDestroyed(); });
    it = it->second.empty() ? names_.erase(it) : std::next(it);
  }
  for (auto it = types_.begin(); it != types_.end();) {
    std::erase_if(it->second, [](const Component* component) { return component->IsDestroyed(); });
    it = it->second.empty() ? types_.erase(it) : std::next(it);
  }
}

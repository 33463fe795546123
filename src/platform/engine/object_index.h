// ObjectIndex: the engine's lookups by name and by type, so that finding the objects with a
// name or the components of a class costs what is found, not what exists. Objects are kept
// per name and components per class (their exact type), each in creation order. A destroyed
// entry stays, marked, until Sweep() drops every destroyed entry in one pass.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class ObjectIndex {
 public:
  void Add(GameObject* object);
  void Renamed(GameObject* object, std::string_view previous);
  void Add(Component* component);

  // The objects named `name`, destroyed ones included (check IsDestroyed), or none.
  const std::vector<GameObject*>* Named(std::string_view name) const;

  // The live components that are a T, in creation order.
  template <class T>
  std::vector<T*> Components() const {
    std::vector<T*> found;
    int kinds = 0;
    for (const auto& [type, list] : types_) {
      // Every entry of a list has the same type, so one cast tells for the whole list.
      if (list.empty() || !dynamic_cast<T*>(list.front())) {
        continue;
      }
      ++kinds;
      for (Component* component : list) {
        if (!component->IsDestroyed()) {
          if constexpr (std::is_base_of_v<Component, T>) {
            found.push_back(static_cast<T*>(component));
          } else {
            found.push_back(dynamic_cast<T*>(component));
          }
        }
      }
    }
    if (kinds > 1) {
      std::sort(found.begin(), found.end(),
                [](const T* a, const T* b) { return SerialOf(a) < SerialOf(b); });
    }
    return found;
  }

  // Drops every destroyed object and component.
  void Sweep();

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>()(name);
    }
  };
  template <class T>
  static std::uint32_t SerialOf(const T* component) {
    return dynamic_cast<const Component*>(component)->serial_;
  }

  std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> names_;
  std::unordered_map<std::type_index, std::vector<Component*>> types_;
};

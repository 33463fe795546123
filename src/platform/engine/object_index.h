// ObjectIndex: the engine's lookups by name and by class, so that finding the objects with a
// name or the components of a class costs what is found, not what exists. Each name is kept
// once, with its objects in creation order. Components are filed by class, in creation order,
// but only for the classes someone has looked for: the first lookup of a type files every
// component of the classes that are that type, and from then on each new one is filed as it
// comes. A class nobody looks for (a diary line's label) costs no entry at all. Destroyed
// entries stay, marked, until Sweep() drops them all in one pass.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_name.h"

class ObjectIndex {
 public:
  // The entry of `text`, made on first use; it lasts as long as the index.
  ObjectName* Intern(std::string_view text);
  // Files the object under its name, and the component under its class when that is filed.
  void Add(GameObject* object);
  void Add(Component* component);
  // Moves the object from the name it had to `to`.
  void Rename(GameObject* object, ObjectName* from, ObjectName* to);

  // The entry of `name` (its objects include destroyed ones: check IsDestroyed), or none.
  const ObjectName* Named(std::string_view name) const;

  // Whether lookups of T are answered from the index yet.
  template <class T>
  bool Files() const {
    return std::any_of(types_.begin(), types_.end(),
                       [](const Type& type) { return *type.info == typeid(T); });
  }
  // From now on files the classes that are a T; `existing` walks every live component there
  // is, for the ones made before.
  template <class T, class Walk>
  void StartFiling(Walk&& existing) {
    types_.push_back({&typeid(T), [](const Component* component) {
                        return dynamic_cast<const T*>(component) != nullptr;
                      }});
    std::vector<std::uint32_t> fresh;
    existing([&](Component* component) {
      ClassEntry& entry = EntryOf(*component);
      if (!entry.filed && Check(entry, *component)) {
        fresh.push_back(component->Class().id);
      }
    });
    existing([&](Component* component) {
      if (std::find(fresh.begin(), fresh.end(), component->Class().id) != fresh.end()) {
        classes_[component->Class().id].components.push_back(component);
      }
    });
    for (std::uint32_t id : fresh) {
      std::vector<Component*>& list = classes_[id].components;
      std::sort(list.begin(), list.end(),
                [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
    }
  }

  // The live components that are a T, in creation order; T must be filed.
  template <class T>
  std::vector<T*> Components() const {
    std::vector<T*> found;
    int kinds = 0;
    for (const ClassEntry& entry : classes_) {
      // Every component of a class is the same type, so one cast tells for the whole class.
      if (!entry.filed || entry.components.empty() || !dynamic_cast<T*>(entry.components.front())) {
        continue;
      }
      ++kinds;
      for (Component* component : entry.components) {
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
  struct Type {
    const std::type_info* info;
    bool (*is)(const Component*);
  };
  struct ClassEntry {
    bool filed = false;
    std::size_t checked = 0;  // how many of types_ this class was checked against
    std::vector<Component*> components;
  };

  ClassEntry& EntryOf(const Component& component);
  // Checks the class against the types it was not checked against yet; whether it is filed.
  bool Check(ClassEntry& entry, const Component& component) const;
  template <class T>
  static std::uint32_t SerialOf(const T* component) {
    return dynamic_cast<const Component*>(component)->serial_;
  }

  // Keyed by a view of the entry's own text.
  std::unordered_map<std::string_view, std::unique_ptr<ObjectName>> names_;
  std::vector<ClassEntry> classes_;  // by ComponentClass::id
  std::vector<Type> types_;          // the types looked for so far
};

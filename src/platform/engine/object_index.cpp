/*
 * Keeps the engine's lists of objects by name and of components by class, in creation order. A
 * component is filed only if its class matches a type already looked for, and that answer is
 * remembered per class. The lists hold plain pointers, so Sweep() has to run while destroyed
 * objects and components still have their memory.
 */
#include "platform/engine/object_index.h"

#include <algorithm>

#include "platform/engine/component_class.h"
#include "platform/engine/verify.h"

ObjectName* ObjectIndex::Intern(std::string_view text) {
  if (auto it = names_.find(text); it != names_.end()) {
    return it->second.get();
  }
  auto entry = std::make_unique<ObjectName>();
  entry->text = std::string(text);
  ObjectName* raw = entry.get();
  // The key views the entry's own text, which stays put when the map grows because the entry is
  // held by pointer.
  names_.emplace(std::string_view(raw->text), std::move(entry));
  return raw;
}

void ObjectIndex::Add(GameObject* object) {
  object->name_->objects.push_back(object);
}

void ObjectIndex::Rename(GameObject* object, ObjectName* from, ObjectName* to) {
  // The object's own name_ is not touched here.
  std::erase(from->objects, object);
  // A renamed object joins its new name's objects at the end, as if made now.
  to->objects.push_back(object);
}

ObjectIndex::ClassEntry& ObjectIndex::EntryOf(const Component& component) {
  const std::uint32_t id = component.Class().id;
  if (id >= classes_.size()) {
    // Growing may move the entries, so a reference from an earlier call must not be kept across
    // this one.
    classes_.resize(id + 1);
  }
  return classes_[id];
}

bool ObjectIndex::Check(ClassEntry& entry, const Component& component) const {
  // Resumes where the last check stopped: a class checked against two types tests only the third
  // once one is added. Once filed, a class stays filed.
  for (; entry.checked < types_.size(); ++entry.checked) {
    entry.filed = entry.filed || types_[entry.checked].is(&component);
  }
  return entry.filed;
}

void ObjectIndex::Add(Component* component) {
  ClassEntry& entry = EntryOf(*component);
  if (Check(entry, *component)) {
    // Deferred parts are made later than their place in the creation order.
    auto& list = entry.components;
    if (list.empty() || list.back()->serial_ < component->serial_) {
      list.push_back(component);
    } else {
      // Among serials 2, 5 and 9, a late 6 goes before the 9. An equal serial would end up just
      // before the found place, which is where the check looks.
      const auto at = std::upper_bound(
          list.begin(), list.end(), component,
          [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
      PD_VERIFY(at == list.begin() || (*(at - 1))->serial_ != component->serial_,
                "two components of a " + component->TypeName() +
                    " share one place in the creation order");
      list.insert(at, component);
    }
  }
}

const ObjectName* ObjectIndex::Named(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : it->second.get();
}

void ObjectIndex::Sweep() {
  for (auto& [text, entry] : names_) {
    // A name left without objects keeps its entry, since Intern() promises a lasting one.
    std::erase_if(entry->objects, [](const GameObject* object) { return object->IsDestroyed(); });
  }
  for (ClassEntry& entry : classes_) {
    std::erase_if(entry.components,
                  [](const Component* component) { return component->IsDestroyed(); });
  }
}

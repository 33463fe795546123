/*
 * Answers what late-built parts will contain from their declaration alone, and compares that
 * declaration with what was really made. Each query walks this manifest and those linked through
 * also_, so the chain must come to an end. Lookups by type ask the prototypes, while the
 * comparison goes by exact class.
 */
#include "platform/engine/parts_manifest.h"

#include <algorithm>
#include <cstddef>
#include <typeinfo>

#include "platform/engine/class_name.h"
#include "platform/engine/game_object.h"

namespace {

// What a check found made, declaration by declaration.
struct Made {
  std::vector<std::string_view> names;
  std::vector<const Component*> components;
};

void Collect(const GameObject& object, bool own, Made& made) {
  // The object itself exists before its parts, so its name is not among those declared; its
  // components are.
  if (!own) {
    made.names.push_back(object.Name());
  }
  // The name of a waiting child is already taken down, but its components and children cannot be
  // read before they are built.
  if (object.Deferred()) {
    return;  // parts of its own, declared by themselves
  }
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    made.components.push_back(object.ComponentAt(i));
  }
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed()) {
      Collect(*child, false, made);
    }
  }
}

template <class T>
bool Has(const std::vector<T>& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

bool PartsManifest::CarriesName(std::string_view name) const {
  for (const PartsManifest* m = this; m; m = m->also_) {
    if (Has(m->names_, name)) {
      return true;
    }
  }
  return false;
}

bool PartsManifest::CarriesKind(bool (*is)(const Component*)) const {
  for (const PartsManifest* m = this; m; m = m->also_) {
    for (const Kind& kind : m->kinds_) {
      // Asking the prototype lets a lookup by base type match too, not only one by exact class.
      if (is(kind.prototype)) {
        return true;
      }
    }
  }
  return false;
}

bool PartsManifest::AnyKindWith(bool ComponentClass::*hook) const {
  for (const PartsManifest* m = this; m; m = m->also_) {
    for (const Kind& kind : m->kinds_) {
      // The hook is a pointer to a bool member, so one walk serves whichever flag the caller
      // names.
      if (kind.type->*hook) {
        return true;
      }
    }
  }
  return false;
}

// Reports the first mismatch only: names before classes, and undeclared before unmade. Presence is
// compared, not number, so three objects named "row" satisfy a single declared "row".
std::string PartsManifest::Difference(const GameObject& object) const {
  Made made;
  Collect(object, true, made);
  std::vector<std::string_view> names;
  std::vector<const Kind*> kinds;
  for (const PartsManifest* m = this; m; m = m->also_) {
    names.insert(names.end(), m->names_.begin(), m->names_.end());
    for (const Kind& kind : m->kinds_) {
      kinds.push_back(&kind);
    }
  }
  for (std::string_view name : made.names) {
    if (!Has(names, name)) {
      return "it makes an object named '" + std::string(name) + "' that it does not declare";
    }
  }
  for (std::string_view name : names) {
    if (!Has(made.names, name)) {
      return "it declares an object named '" + std::string(name) + "' that it does not make";
    }
  }
  for (const Component* component : made.components) {
    if (std::none_of(kinds.begin(), kinds.end(),
                     [&](const Kind* kind) { return kind->type == &component->Class(); })) {
      return "it makes a " + component->TypeName() + " that it does not declare";
    }
  }
  for (const Kind* kind : kinds) {
    if (std::none_of(
            made.components.begin(), made.components.end(),
            [&](const Component* component) { return kind->type == &component->Class(); })) {
      // No component of this class was made, so the prototype supplies the name for the message.
      return "it declares a " + ClassName(typeid(*kind->prototype)) + " that it does not make";
    }
  }
  return {};
}

// BuiltParts: deferred parts (see DeferredParts) that code makes instead of a template's clone.
// A screen among many that is hidden until asked for (a panel of one food among a hundred)
// makes its top object at once, with its name, place, size and flags, and the rest when first
// needed: its coming into sight, a path or a walk into it, a lookup of a name or a type that
// its parts carry. So a lookup answers as if they were made, the parts say beforehand which
// names and which classes of component they carry. They are made with the creation order
// and the creation calls of that moment, so only parts whose order and calls change nothing
// may be built late, and Build() must make the same whenever it runs.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/engine/deferred_parts.h"

class Component;

class BuiltParts : public DeferredParts {
 public:
  // Makes the children and components of `object`, which has none yet.
  virtual void Build(GameObject& object) = 0;
  // Whether an object that Build() makes below `object` is named `name`.
  virtual bool Carries(std::string_view name) const = 0;
  // One component of each class that Build() makes, never attached to an object: type lookups
  // ask these whether they are of the type looked for.
  virtual std::span<const Component* const> Kinds() const = 0;

  void Made(GameObject& /*object*/) override {}

 private:
  friend class Engine;
  std::size_t waitingAt_ = 0;  // its place in the engine's list of those waiting
};

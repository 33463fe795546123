// BuiltParts: deferred parts (see DeferredParts) that code makes instead of a template's clone.
// A screen among many that is hidden until asked for (a panel of one food among a hundred)
// makes its top object at once, with its name, place, size and flags, and the rest when
// something asks the engine to build it (Engine::EnsureBuilt, or a lookup that builds what
// waits). So that such a lookup knows which waiting parts carry what it looks for, the parts
// declare what Build() makes in their manifest. They are made with the creation order and the
// creation calls of that moment, so only parts whose order and calls change nothing may be
// built late: no class of theirs has a first activation or a fixed tick, and Build() must
// make the same whenever it runs.
#pragma once

#include <cstddef>
#include <utility>

#include "platform/engine/deferred_parts.h"
#include "platform/engine/parts_manifest.h"

class BuiltParts : public DeferredParts {
 public:
  explicit BuiltParts(PartsManifest manifest) : manifest_(std::move(manifest)) {}

  // Makes the children and components of `object`, which has none yet: what the manifest
  // declares, no more and no less.
  virtual void Build(GameObject& object) = 0;
  const PartsManifest& Manifest() const { return manifest_; }

  void Made(GameObject& /*object*/) override {}

 private:
  friend class WaitingParts;
  PartsManifest manifest_;
  std::size_t waitingAt_ = 0;  // its place in the list of those waiting
};

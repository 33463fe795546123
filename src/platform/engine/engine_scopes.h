// The engine's scope guards: each sets a piece of its state for the length of one making and
// puts it back on every way out, an exception included.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/clone_map.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

// Marks a scene, a clone or deferred parts being made; creation calls wait until the outermost
// one ends, however it ends, so the whole tree exists and has its settings when they run.
class Engine::BuildingScope {
 public:
  explicit BuildingScope(Engine& engine) : engine_(engine) { ++engine_.building_; }
  ~BuildingScope() { engine_.EndBuilding(); }
  BuildingScope(const BuildingScope&) = delete;
  BuildingScope& operator=(const BuildingScope&) = delete;

 private:
  Engine& engine_;
};

// The references copied with the clone being made, pointed into the clone once its
// components are all there. The list is the engine's, so a clone costs it no allocation; a
// clone made inside another uses what is past the outer one's, and however the making ends,
// the list is as it was before.
class Engine::CopiedRefs {
 public:
  explicit CopiedRefs(Engine& engine) : list_(engine.copiedRefs_), mark_(list_.size()) {}
  ~CopiedRefs() { list_.resize(mark_); }
  CopiedRefs(const CopiedRefs&) = delete;
  CopiedRefs& operator=(const CopiedRefs&) = delete;

  void PointInto(const CloneMap& map) {
    for (std::size_t i = mark_; i < list_.size(); ++i) {
      list_[i]->Remap(map);
    }
  }

 private:
  std::vector<RefBase*>& list_;
  std::size_t mark_;
};

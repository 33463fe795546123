// DeferredParts: what an object cloned without its parts keeps until they are needed. A long
// list whose rows are clones of one template makes each row's object at once (its name, place,
// size and flags, so lookups, counts and paths see it) and the row's children and components
// only when the engine is asked to build them (Engine::EnsureBuilt): the row coming into
// sight, a path or a walk into it, a lookup that builds what carries a name or a type. The
// parts are then made as the template's clone would have been at the object's creation, with
// the creation order it would have had, and their creation and first-activation calls count as
// made at that creation. So only a template whose calls change nothing then may be deferred (no
// class of it has a fixed tick, which a waiting clone would miss), and it must keep its shape
// and settings while its clones wait, but for what Made() sets on each clone.
#pragma once

#include <cstdint>

class GameObject;

class DeferredParts {
 public:
  DeferredParts() = default;
  DeferredParts(const DeferredParts&) = delete;
  DeferredParts& operator=(const DeferredParts&) = delete;
  virtual ~DeferredParts() = default;

  // Sets what this clone has of its own (a row's text), once its parts are made.
  virtual void Made(GameObject& object) = 0;

 private:
  friend class Engine;
  const GameObject* original_ = nullptr;
  std::uint32_t firstSerial_ = 0;  // the creation order its first component would have had
};

// GameObject: one object of the screen layout. It has a name, its own active flag, a parent,
// ordered children, a position and rotation, a size on the 360 x 640 reference canvas, and
// components. It is shown when it and all its ancestors are active. Objects are created and
// destroyed through the Engine, which owns the top-level objects; each object owns its
// children. Its getters change nothing: an object whose parts wait to be made (see
// DeferredParts) has none to read until the engine builds them (Engine::EnsureBuilt), and
// reading or adding to them before that is a fault the getters refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/deferred_parts.h"
#include "platform/engine/object_name.h"
#include "platform/engine/owned_list.h"
#include "platform/engine/vector3.h"
#include "platform/engine/verify.h"

class Engine;

struct Size2 {
  float width = 0;
  float height = 0;
  friend bool operator==(Size2, Size2) = default;
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_->text; }
  void SetName(std::string name);

  bool ActiveSelf() const { return active_; }
  void SetActive(bool active) {
    if (active_ != active) {
      active_ = active;
      NoteChange();
    }
  }
  // Active here and in every ancestor: drawn and taking input.
  bool IsShown() const;

  GameObject* Parent() const { return parent_; }
  std::size_t ChildCount() const {
    VerifyMade();
    return children_.size();
  }
  GameObject* Child(std::size_t index) const {
    VerifyMade();
    return children_.at(index).get();
  }
  const OwnedList<GameObject>& Children() const {
    VerifyMade();
    return children_;
  }
  GameObject* FindChild(std::string_view name) const;
  // What the object keeps while its parts wait to be made (see DeferredParts), or null: for
  // a reader that can answer from it without making them.
  const DeferredParts* Deferred() const { return deferred_.get(); }
  // Where this object stands among its parent's children (or the top-level objects).
  std::size_t IndexInParent() const { return indexInParent_; }
  // Moves this object to `index` among its parent's children (the last place when beyond),
  // the others keeping their order; a top-level object stays where it is.
  void SetSiblingIndex(std::size_t index);
  // The lowest index at which the children changed (one added, moved or destroyed) since the
  // last call, or kNoChange; the call forgets it. For the one layout that stacks the children.
  static constexpr std::size_t kNoChange = std::numeric_limits<std::size_t>::max();
  std::size_t TakeFirstChangedChild();

  // Position and rotation relative to the parent, and in world (screen) space. Rotation is
  // in degrees about the axis perpendicular to the screen, positive counter-clockwise.
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position) {
    if (!(localPosition_ == position)) {
      localPosition_ = position;
      NoteChange();
    }
  }
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    if (localRotation_ != degrees) {
      localRotation_ = degrees;
      NoteChange();
    }
  }
  float Rotation() const;
  void SetRotation(float worldDegrees);

  Size2 Size() const { return size_; }
  void SetSize(float width, float height) {
    if (!(size_ == Size2{width, height})) {
      size_ = {width, height};
      NoteChange();
    }
  }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const {
    VerifyMade();
    for (const auto& component : components_) {
      if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        // No class derives from a final one, so its own class tells, without a cast.
        if (&component->Class() == &ComponentClass::Of<T>()) {
          return static_cast<T*>(component.get());
        }
      } else if (auto* found = dynamic_cast<T*>(component.get())) {
        return found;
      }
    }
    return nullptr;
  }
  // The first T on this object or below it, in layout order.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) {
      return own;
    }
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  std::size_t ComponentCount() const {
    VerifyMade();
    return components_.size();
  }
  Component* ComponentAt(std::size_t index) const {
    VerifyMade();
    return components_.at(index).get();
  }

  Engine& GetEngine() const { return *engine_; }
  // Expires when the object is destroyed; made when first asked for, since most objects of a
  // long list are never referred to.
  std::weak_ptr<const void> LifeToken() const;
  bool IsDestroyPending() const { return destroyPending_; }
  // Destroyed: its destruction calls have run and it has left the tree; only the memory is
  // kept until the frame ends, so pointers held across the call that destroyed it stay safe.
  bool IsDestroyed() const { return dead_; }
  bool SurvivesSceneLoads() const { return survivesSceneLoads_; }

 private:
  friend class Engine;
  friend class CloneMap;
  friend class ObjectIndex;
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  GameObject(Engine* engine, ObjectName* name) : engine_(engine), name_(name) {}
  Component* Attach(std::unique_ptr<Component> component, const ComponentClass& type);
  void VerifyMade() const { PD_VERIFY(!deferred_, PartsWaitMessage()); }
  std::string PartsWaitMessage() const;
  // Tells the engine's PictureChanges.
  void NoteChange() const;

  Engine* engine_;
  ObjectName* name_;
  GameObject* parent_ = nullptr;
  OwnedList<GameObject> children_;
  OwnedList<Component> components_;
  Vector3 localPosition_;
  float localRotation_ = 0;
  Size2 size_;
  std::uint32_t indexInParent_ = 0;
  std::uint32_t firstChangedChild_ = 0;  // kNone when nothing changed
  std::uint32_t destroyCall_ = 0;        // the destruction whose calls are running over it, or 0
  bool active_ : 1 = true;
  bool destroyPending_ : 1 = false;
  bool survivesSceneLoads_ : 1 = false;
  bool dead_ : 1 = false;
  bool hasDeadChild_ : 1 = false;
  std::unique_ptr<DeferredParts> deferred_;
  mutable std::shared_ptr<const char> life_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  return static_cast<T*>(
      Attach(std::make_unique<T>(std::forward<Args>(args)...), ComponentClass::Of<T>()));
}

// Ref<T> refers to an object of the screen layout (a GameObject or a component) that the
// layout sets. It may be unset; using an unset reference, or one whose object has been
// destroyed, throws UnsetReference naming the field.
//
// When the engine clones a template, every reference copied with the clone's components that
// points into the template is pointed at the clone's counterpart. References register
// themselves as they are copied, so a component declares its Ref fields and nothing else.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/clone_map.h"
#include "platform/engine/unset_reference.h"

class GameObject;
class Component;

class RefBase {
 public:
  // While one is alive, every reference copied on this thread is noted in `into` (and taken
  // out again should it be destroyed meanwhile); the engine holds one while it copies the
  // components of a clone.
  class Collector {
   public:
    explicit Collector(std::vector<RefBase*>& into);
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

   private:
    std::vector<RefBase*>* previous_;
  };

  // Points this reference at the clone of its target, when the target was cloned.
  void Remap(const CloneMap& map) {
    if (remap_) {
      remap_(*this, map);
    }
  }

 protected:
  using Remapper = void (*)(RefBase&, const CloneMap&);
  RefBase() = default;
  RefBase(const RefBase& other) : remap_(other.remap_) { Noted(); }
  RefBase& operator=(const RefBase&) = default;
  ~RefBase() { Forgotten(); }

  // Set with the first target, where the target's type is complete.
  Remapper remap_ = nullptr;

 private:
  void Noted();
  void Forgotten();
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  explicit Ref(const char* fieldName) : name_(fieldName) {}
  Ref(T* target) { Set(target); }  // NOLINT: a reference is set by plain assignment

  Ref& operator=(T* target) {
    Set(target);
    return *this;
  }

  void Set(T* target) {
    ptr_ = target;
    life_ = target ? target->LifeToken() : std::weak_ptr<const void>();
    remap_ = &RemapThis;
  }

  // The target, or nullptr when unset or destroyed. Never throws.
  T* Get() const noexcept { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  explicit operator bool() const noexcept { return Get() != nullptr; }

  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }

  const char* FieldName() const { return name_; }

 private:
  static void RemapThis(RefBase& self, const CloneMap& map) {
    using Base = std::conditional_t<std::is_base_of_v<GameObject, T>, GameObject, Component>;
    auto& ref = static_cast<Ref&>(self);
    if (T* target = ref.Get()) {
      if (Base* clone = map.Find(static_cast<const Base*>(target))) {
        ref.Set(static_cast<T*>(clone));
      }
    }
  }

  T& Checked() const {
    if (T* target = Get()) {
      return *target;
    }
    throw UnsetReference(std::string("the reference '") + (name_ ? name_ : "?") +
                         (ptr_ ? "' points at a destroyed object" : "' is not set"));
  }

  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
  const char* name_ = nullptr;
};

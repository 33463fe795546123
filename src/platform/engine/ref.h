// Ref<T> refers to an object of the screen layout (a GameObject or a component) that the
// layout sets. It may be unset; using an unset reference, or one whose object has been
// destroyed, throws UnsetReference naming the field.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/unset_reference.h"

template <class T>
class Ref {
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
  }

  // The target, or nullptr when unset or destroyed. Never throws.
  T* Get() const noexcept { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  explicit operator bool() const noexcept { return Get() != nullptr; }

  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }

  const char* FieldName() const { return name_; }

 private:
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

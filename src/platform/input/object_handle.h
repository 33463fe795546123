// ObjectHandle: a weak hold on a GameObject across frames; it reads as null once the object
// has been destroyed, so input state never points at a dead object.
#pragma once

#include <memory>

#include "platform/engine/game_object.h"

class ObjectHandle {
 public:
  ObjectHandle() = default;
  explicit ObjectHandle(GameObject* object)
      : object_(object), life_(object ? object->LifeToken() : std::weak_ptr<const void>()) {}

  GameObject* Get() const { return object_ && !life_.expired() ? object_ : nullptr; }
  void Reset() { *this = ObjectHandle(); }
  bool Is(const GameObject* object) const { return object && Get() == object; }

 private:
  GameObject* object_ = nullptr;
  std::weak_ptr<const void> life_;
};

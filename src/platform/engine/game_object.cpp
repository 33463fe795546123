#include "platform/engine/game_object.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/engine/engine.h"

namespace {

Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) {
    return v;
  }
  // y points down the screen, so a counter-clockwise turn on screen is this matrix.
  const double radians = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {static_cast<float>(v.x * c + v.y * s), static_cast<float>(-v.x * s + v.y * c), v.z};
}

}  // namespace

GameObject::~GameObject() = default;

bool GameObject::IsShown() const {
  for (const GameObject* object = this; object; object = object->parent_) {
    if (!object->active_) {
      return false;
    }
  }
  return true;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) {
      return child.get();
    }
  }
  return nullptr;
}

Vector3 GameObject::Position() const {
  if (!parent_) {
    return localPosition_;
  }
  return parent_->Position() + Rotate(localPosition_, parent_->Rotation());
}

void GameObject::SetPosition(Vector3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  localPosition_ = Rotate(world - parent_->Position(), -parent_->Rotation());
}

float GameObject::Rotation() const {
  return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void GameObject::SetRotation(float worldDegrees) {
  localRotation_ = parent_ ? worldDegrees - parent_->Rotation() : worldDegrees;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, Cloner cloner,
                              Component::Hooks hooks) {
  component->gameObject_ = this;
  component->hooks_ = hooks;
  Component* raw = component.get();
  components_.push_back({std::move(component), cloner, hooks});
  engine_->OnComponentAttached(raw);
  return raw;
}

void GameObject::SetName(std::string name) {
  std::string previous = std::exchange(name_, std::move(name));
  engine_->OnRenamed(this, previous);
}

std::size_t GameObject::TakeFirstChangedChild() {
  return std::exchange(firstChangedChild_, kNoChange);
}

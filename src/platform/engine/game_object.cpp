/*
 * Works out where an object stands in the world from its chain of parents, and keeps the order of
 * siblings. Only values relative to the parent are stored: the world getters climb the parents on
 * each call, and the world setters convert back and go through the local setters, which note a
 * change only when the value differs. Naming and newly attached components are passed on to the
 * engine.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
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
  // With y down, (1, 0) turned by 90 degrees gives c = 0 and s = 1, so (0, -1): straight up on
  // screen.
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

std::weak_ptr<const void> GameObject::LifeToken() const {
  if (dead_) {
    return {};
  }
  // The dead check comes first, since a token made here for a destroyed object would look alive.
  if (!life_) {
    life_ = std::make_shared<const char>(0);
  }
  return life_;
}

void GameObject::NoteChange() const {
  engine_->Changes().Note();
}

std::string GameObject::PartsWaitMessage() const {
  return "the parts of '" + Name() + "' are read or added to while they wait to be built: " +
         "ask the engine to EnsureBuilt it first";
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : Children()) {
    if (child->Name() == name) {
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
  // Undoes Position(): take off the parent's place, then turn back by its rotation.
  SetLocalPosition(parent_ ? Rotate(world - parent_->Position(), -parent_->Rotation()) : world);
}

float GameObject::Rotation() const {
  return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void GameObject::SetRotation(float worldDegrees) {
  SetLocalRotation(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const ComponentClass& type) {
  VerifyMade();
  // Both links are set before the engine hears of the component, so it can already ask for its
  // object and class.
  component->gameObject_ = this;
  component->class_ = &type;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  engine_->OnComponentAttached(raw);
  return raw;
}

void GameObject::SetName(std::string name) {
  // The name entry is shared by its carriers, so its text cannot be edited for one object.
  engine_->Rename(this, name);
}

void GameObject::SetSiblingIndex(std::size_t index) {
  if (!parent_) {
    return;
  }
  auto& siblings = parent_->children_;
  const std::size_t from = indexInParent_;
  index = std::min(index, siblings.size() - 1);
  if (index == from) {
    return;
  }
  // The others between the two places move up or down one, in their order.
  auto* first = siblings.begin();
  // With A B C D, moving D from 3 to 1 gives A D B C; moving B from 1 to 3 gives A C D B.
  if (index < from) {
    std::rotate(first + index, first + from, first + from + 1);
  } else {
    std::rotate(first + from, first + from + 1, first + index + 1);
  }
  // Places outside the two ends kept their items, so only those between need new indexes.
  const std::size_t low = std::min(from, index);
  for (std::size_t i = low; i <= std::max(from, index); ++i) {
    siblings[i]->indexInParent_ = static_cast<std::uint32_t>(i);
  }
  parent_->firstChangedChild_ =
      std::min(parent_->firstChangedChild_, static_cast<std::uint32_t>(low));
  NoteChange();
}

std::size_t GameObject::TakeFirstChangedChild() {
  const std::uint32_t first = std::exchange(firstChangedChild_, kNone);
  // The stored mark has 32 bits and kNoChange is a size_t, so the "none" value must be translated.
  return first == kNone ? kNoChange : first;
}

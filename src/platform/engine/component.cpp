/*
 * Passes a component's requests on to the engine of the object it sits on; all but NoteChange and
 * TypeName need that object to be set already.
 */
#include "platform/engine/component.h"

#include <typeinfo>

#include "platform/engine/class_name.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

Engine& Component::GetEngine() const {
  return gameObject_->GetEngine();
}

void Component::NoteChange() const {
  if (gameObject_) {
    gameObject_->GetEngine().Changes().Note();
  }
}

std::weak_ptr<const void> Component::LifeToken() const {
  return gameObject_->LifeToken();
}

std::string Component::TypeName() const {
  // Dereferencing makes typeid give the object's dynamic class, not Component.
  return ClassName(typeid(*this));
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
  return GetEngine().StartCoroutine(this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineHandle handle) {
  GetEngine().Coroutines().Stop(handle);
}

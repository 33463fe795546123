#include "platform/engine/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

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
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // The app's classes live in no namespace; test doubles may sit in an anonymous one.
  const auto scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
  return GetEngine().StartCoroutine(this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineHandle handle) {
  GetEngine().Coroutines().Stop(handle);
}

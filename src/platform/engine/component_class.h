// ComponentClass: what the engine knows of a component's class, made once per class: how to
// copy a component of it into a clone, which hooks the class overrides (the engine calls only
// those, so a class without a per-frame call costs the frame nothing, and one without any hook
// costs nothing after its creation), and a small number the engine files the class under.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/engine/component.h"

struct ComponentClass {
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  Cloner cloner = nullptr;  // null for a class that cannot be copied
  bool awake = false;
  bool start = false;
  bool fixedUpdate = false;
  bool update = false;
  bool quitRequested = false;
  bool applicationQuit = false;
  // Its per-frame and tick calls only follow what changes (see Engine::AtRest).
  bool followsChanges = false;
  std::uint32_t id = 0;

  template <class T>
  static const ComponentClass& Of() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentClass kClass{
        ClonerOf<T>(),
        !std::is_same_v<decltype(&T::Awake), void (Component::*)()>,
        !std::is_same_v<decltype(&T::Start), void (Component::*)()>,
        !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>,
        !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>,
        !std::is_same_v<decltype(&T::OnQuitRequested), void (Component::*)()>,
        !std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>,
        FollowsChanges<T>(),
        NextId()};
    return kClass;
  }

 private:
  template <class T>
  static Cloner ClonerOf() {
    if constexpr (std::is_copy_constructible_v<T>) {
      return [](const Component& original) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(original));
      };
    } else {
      return nullptr;
    }
  }
  // A class says so with `static constexpr bool kFollowsChanges = true;`.
  template <class T>
  static constexpr bool FollowsChanges() {
    if constexpr (requires { T::kFollowsChanges; }) {
      return T::kFollowsChanges;
    } else {
      return false;
    }
  }
  static std::uint32_t NextId();
};

// Component: the base of everything the app attaches to a GameObject. The engine calls its
// small virtual hooks at fixed moments: creation (Awake), first activation (Start), every fixed
// tick, every frame, quit request, quit and destruction. The hooks run whether or not the
// object is shown; hiding an object only hides it from the screen and from input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/coroutine.h"

class GameObject;
class Engine;
struct ComponentClass;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;

  GameObject& GetGameObject() const { return *gameObject_; }
  Engine& GetEngine() const;
  std::weak_ptr<const void> LifeToken() const;

  // The class name as the app knows it ("calculator", "Label").
  std::string TypeName() const;

  // Timed steps: the first step runs inside this call; the coroutine is stopped with its
  // handle or when this component is destroyed.
  CoroutineHandle StartCoroutine(Coroutine coroutine);
  void StopCoroutine(CoroutineHandle handle);

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update(float /*deltaTime*/) {}
  virtual void OnQuitRequested() {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  // Destroyed with its object (see GameObject::IsDestroyed).
  bool IsDestroyed() const { return dead_; }
  // Its class as the engine knows it (set when it is attached).
  const ComponentClass& Class() const { return *class_; }

 protected:
  // Copying copies the settings only; the engine's bookkeeping starts afresh on the copy.
  Component(const Component&) {}
  // For a component whose drawn look changed (a text, a fill): tells the engine's
  // PictureChanges, once the component is on an object.
  void NoteChange() const;
  Component& operator=(const Component&) = delete;

 private:
  friend class GameObject;
  friend class Engine;
  friend class ObjectIndex;

  GameObject* gameObject_ = nullptr;
  const ComponentClass* class_ = nullptr;
  std::uint32_t serial_ = 0;  // creation order
  bool awoken_ = false;
  bool started_ = false;
  bool dead_ = false;
};

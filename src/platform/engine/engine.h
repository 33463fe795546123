// Engine: the dispatcher. It owns the top-level objects, walks them to call the components'
// hooks, and keeps the engine's own bookkeeping: first activation exactly once, fixed ticks
// from an accumulator, timed steps, the deferred destroy queue, the pending scene load, the
// main-thread queue and the quit sequence. One frame, in order:
//   begin-frame hook (input), main-thread tasks; due fixed ticks, each preceded by a
//   first-activation pass; a first-activation pass; per-frame calls; due timed steps;
//   deferred destruction; a pending scene load; the end-of-frame hook (the program commits
//   its preference store there); the draw hook.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/coroutine_scheduler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/scene_registry.h"
#include "platform/engine/services.h"

class Engine {
 public:
  static constexpr double kFixedStep = 0.02;

  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // Tears the objects down without calling their hooks (the quit sequence calls them).
  ~Engine();

  Services& GetServices() { return services_; }
  SceneRegistry& Scenes() { return scenes_; }
  MainThreadQueue& MainThread() { return mainThread_; }
  CoroutineScheduler& Coroutines() { return coroutines_; }

  // Objects. A new object is the last child of `parent`, or the last top-level object.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Clones `original` and its subtree, with copies of its components and their settings, as
  // the last child of `parent`. References into the original point into the clone.
  GameObject* Instantiate(const GameObject& original, GameObject* parent);
  // Takes effect at the end of the frame.
  void Destroy(GameObject* object);
  // The object (a top-level one, or the top of its tree) is kept when another scene loads.
  void MarkSurviveSceneLoads(GameObject* object);

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  // Calls `visit` on every live object in layout order (depth first).
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;
  GameObject* Find(std::string_view name) const;
  std::vector<GameObject*> FindAll(std::string_view name) const;
  // The live components of type T, in creation order.
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> found;
    for (Component* component : components_) {
      if (auto* typed = dynamic_cast<T*>(component)) {
        found.push_back(typed);
      }
    }
    return found;
  }

  // Scenes.
  void LoadScene(std::string name);
  // Builds a scene at once, replacing the current one (start-up).
  bool LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return activeScene_; }

  // One frame of `deltaTime` seconds.
  void RunFrame(double deltaTime);
  double Time() const { return time_; }
  float DeltaTime() const { return static_cast<float>(deltaTime_); }
  std::uint64_t FrameCount() const { return frameCount_; }

  // Quit: a request ends the app at the end of the current frame; the quit sequence runs the
  // quit-request and quit calls, the end-of-frame hook, destroys everything, and runs the
  // hook once more for what the destruction calls changed.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void RunQuitSequence();
  bool HasQuit() const { return hasQuit_; }
  bool IsQuitting() const { return quitting_; }

  // Runs `action` as a lifecycle call or button handler: an exception (such as an unset
  // reference) ends the action there with a line on the error log, and the app goes on.
  void Invoke(std::string_view context, const std::function<void()>& action);
  // The same for a component's hook; the context ("calculator.FixedUpdate") is only built
  // when something fails, so a frame over many components stays cheap.
  template <class Action>
  void InvokeHook(Component* component, const char* hook, Action&& action) {
    try {
      action();
    } catch (...) {
      ReportFailure(component->TypeName() + "." + hook, std::current_exception());
    }
  }
  void ReportFailure(std::string_view context, std::exception_ptr error);

  void SetBeginFrameHook(std::function<void()> hook) { beginFrame_ = std::move(hook); }
  // Runs once at the end of every frame, before drawing, and twice in the quit sequence.
  void SetEndOfFrameHook(std::function<void()> hook) { endOfFrame_ = std::move(hook); }
  void SetDrawHook(std::function<void()> hook) { draw_ = std::move(hook); }

  // Used by GameObject and Component.
  void OnComponentAttached(Component* component);
  CoroutineHandle StartCoroutine(Component* owner, Coroutine coroutine);

 private:
  void RunStartPasses();
  void EndBuilding();
  void CallAwake(Component* component);
  void FlushDestroyed();
  void DestroyNow(GameObject* object, bool callHooks);
  void DetachAndDelete(GameObject* object);
  void ForEachComponentOf(GameObject& object, const std::function<void(Component&)>& visit);
  void EndFrame();
  void BuildScene(const std::string& name);

  Services services_;
  SceneRegistry scenes_;
  MainThreadQueue mainThread_;
  CoroutineScheduler coroutines_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // creation order
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  int building_ = 0;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::string activeScene_;
  double accumulator_ = 0;
  double time_ = 0;
  double deltaTime_ = 0;
  std::uint64_t frameCount_ = 0;
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool hasQuit_ = false;
  std::function<void()> beginFrame_;
  std::function<void()> endOfFrame_;
  std::function<void()> draw_;
};

// Engine: the dispatcher. It owns the top-level objects, calls the components' hooks, and
// keeps the engine's own bookkeeping: first activation exactly once, fixed ticks from an
// accumulator, timed steps, the deferred destroy queue, the pending scene load, the
// main-thread queue and the quit sequence. One frame, in order:
//   begin-frame hook (input), main-thread tasks; due fixed ticks, each preceded by a
//   first-activation pass; a first-activation pass; per-frame calls; due timed steps;
//   deferred destruction; a pending scene load; the end-of-frame hook (the program commits
//   its preference store there); the draw hook.
//
// Costs stay flat as the tree grows: the tick and frame calls visit only the components
// whose class has them, lookups by name and type go through an index, and destruction is
// batched, one pass over whatever a frame destroys. Any hook may call back into the engine:
// a destroyed object leaves the tree at once, but its memory (and its place in the engine's
// lists) is kept until the frame ends, so no walk in progress ever meets freed memory.
//
// Lookups and getters change nothing: they answer from the objects made so far. Parts that
// wait to be made (see DeferredParts and BuiltParts) are made only when asked for by name:
// EnsureBuilt() and its kin, or a lookup given Build::Waiting, at the few places that need
// them (drawing what is on screen, hit testing, the play runner, a path into an entry).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/coroutine_scheduler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object_index.h"
#include "platform/engine/picture_changes.h"
#include "platform/engine/scene_registry.h"
#include "platform/engine/services.h"
#include "platform/engine/waiting_parts.h"

class BuiltParts;
class RefBase;

// Given to a lookup, it first builds the waiting parts that carry what it looks for, so it
// answers as if every part were made: the one way a lookup changes the tree.
enum class Build { Waiting };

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
  PictureChanges& Changes() { return changes_; }
  const PictureChanges& Changes() const { return changes_; }

  // Objects. A new object is the last child of `parent`, or the last top-level object; a
  // parent whose parts wait is built first by whoever adds to it.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Clones `original` and its subtree, with copies of its components and their settings, as
  // the last child of `parent`. References into the original point into the clone. Nothing
  // in the original may wait to be built (EnsureTreeBuilt it first).
  GameObject* Instantiate(const GameObject& original, GameObject* parent);
  // The same clone, with only its top object made now: its children and components are made
  // when it is built (see DeferredParts), and then `parts` sets what the clone has of its own.
  GameObject* InstantiateDeferred(const GameObject& original, GameObject* parent,
                                  std::unique_ptr<DeferredParts> parts);
  // A new object whose children and components `parts` makes when it is built (see
  // BuiltParts); its own name, place, size and flags are there at once.
  GameObject* CreateDeferred(std::string name, GameObject* parent,
                             std::unique_ptr<BuiltParts> parts);
  // Takes effect at the end of the frame.
  void Destroy(GameObject* object);
  // The object (a top-level one, or the top of its tree) is kept when another scene loads.
  void MarkSurviveSceneLoads(GameObject* object);

  // Building what waits, with the creation calls of this moment. A part whose building
  // throws is reported on the error log ("CLASS: message") and left as far as it got.
  // The object's own waiting parts; nothing when none wait.
  void EnsureBuilt(GameObject& object);
  // Those of the object and of everything below it.
  void EnsureTreeBuilt(GameObject& object);
  // Those that would make an object named `name`, or a component that is a T; or all.
  void EnsureBuiltNamed(std::string_view name);
  template <class T>
  void EnsureBuiltOf() {
    if (!waiting_.Empty()) {
      BuildWaitingWith(
          [](const Component* component) { return dynamic_cast<const T*>(component) != nullptr; });
    }
  }
  void EnsureAllBuilt();

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  // Calls `visit` on every live object in layout order (depth first); an object whose parts
  // wait is visited, its parts are not there yet. A visit may make objects below the one
  // visited, which the walk then visits too.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;
  void ForEachObject(Build, const std::function<void(GameObject&)>& visit);
  // The live components of the objects made, in layout order.
  void ForEachLiveComponent(const std::function<void(Component*)>& visit) const;
  // The first live object named `name` in layout order, or null.
  GameObject* Find(std::string_view name) const;
  GameObject* Find(std::string_view name, Build);
  // The live objects named `name`, in layout order.
  std::vector<GameObject*> FindAll(std::string_view name) const;
  // The same objects in no particular order, as cheap as what is found: those that have the
  // name when the walk begins, so a visit may make, rename or destroy objects.
  template <class Visit>
  void ForEachNamed(std::string_view name, Visit&& visit) const {
    const ObjectName* named = index_.Named(name);
    if (!named || named->objects.empty()) {
      return;
    }
    auto live = [named](const GameObject* object) {
      return !object->IsDestroyed() && object->name_ == named;
    };
    if (named->objects.size() == 1) {
      if (GameObject* only = named->objects.front(); live(only)) {
        visit(*only);
      }
      return;
    }
    const std::vector<GameObject*> objects = named->objects;
    for (GameObject* object : objects) {
      if (live(object)) {
        visit(*object);
      }
    }
  }
  template <class Visit>
  void ForEachNamed(std::string_view name, Build, Visit&& visit) {
    EnsureBuiltNamed(name);
    ForEachNamed(name, std::forward<Visit>(visit));
  }
  std::size_t CountNamed(std::string_view name) const;
  std::size_t CountNamed(std::string_view name, Build);
  // Whether `a` comes before `b` in layout order (depth first, a parent before its children).
  static bool InLayoutOrder(const GameObject& a, const GameObject& b);
  // The live components of type T, in creation order. The first lookup of a type walks the
  // tree once; from then on the index keeps them.
  template <class T>
  std::vector<T*> FindComponents() const {
    if (!index_.Files<T>()) {
      index_.StartFiling<T>([this](const auto& visit) { ForEachLiveComponent(visit); });
    }
    return index_.Components<T>();
  }
  template <class T>
  std::vector<T*> FindComponents(Build) {
    EnsureBuiltOf<T>();
    return FindComponents<T>();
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

  // Rest (engine_rest.cpp). The engine is at rest when its last frame noted no change (see
  // PictureChanges), ran no main-thread task or timed step, and nothing waits for a frame: a
  // fixed tick has run since the last change, so no flag a handler raised is left for one.
  // Until input, a main-thread task or NextDue() comes, a frame would then do nothing new.
  // That holds only for components whose per-frame and tick calls follow what changes (input,
  // their objects, the clock through WakeAt): a class says so with kFollowsChanges. While a
  // component of any other class with such a call lives, the engine never rests.
  bool AtRest() const;
  // The engine time at which something waits for a frame (a timed step, a WakeAt), or
  // infinity when nothing does.
  double NextDue() const;
  // Asks for a frame at engine time `time`: for a component that waits on the clock outside
  // a timed step (an offer that stands for ten seconds).
  void WakeAt(double time);
  // Time spent at rest without frames: the clock moves on, and no fixed tick is owed for it.
  void PassRest(double seconds);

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
  void Rename(GameObject* object, std::string_view name);
  CoroutineHandle StartCoroutine(Component* owner, Coroutine coroutine);

 private:
  class BusyScope;
  class BuildingScope;
  class CopiedRefs;

  // While a deferred clone's components are made: the creation order the next one takes, and
  // the end of the range kept for them.
  struct PartSerials {
    std::uint32_t next;
    std::uint32_t end;
  };

  void MakeDeferredParts(GameObject& object);
  void BuildParts(BuiltParts& parts, GameObject& object);
  void MakeClone(DeferredParts& parts, WaitingParts::Shape shape, GameObject& object);
  // The shape of a template of deferred clones, which must have nothing waiting itself and
  // no class with a fixed tick, which a waiting clone would miss.
  static WaitingParts::Shape TemplateShape(const GameObject& original);
  void BuildWaitingWith(bool (*is)(const Component*));
  // Builds the clones of every waiting template of which `carries` holds, and the parts of
  // every object with built parts waiting of which `builtCarries` holds.
  void BuildWaitingWhere(const std::function<bool(const GameObject&)>& carries,
                         const std::function<bool(const BuiltParts&)>& builtCarries);
  void MakeAllDeferredOf(const GameObject* original);
  // The object waits no more; for a clone, returns the shape kept for its template.
  WaitingParts::Shape StopWaiting(GameObject& object);
  // Before a template with waiting clones goes: the clones that are not going with it get
  // their parts while it is still there to make them from.
  void MakeClonesOutliving(const GameObject& original);
  const std::vector<GameObject*>* NamedObjects(std::string_view name) const;
  void RunStartPasses();
  void EndBuilding();
  void CallAwake(Component* component);
  void CallEvery(std::vector<Component*>& components, const char* hook,
                 void (*call)(Component&, float), float deltaTime);
  GameObject* MakeObject(ObjectName* name, GameObject* parent);
  // A copy of the original's own settings (its name, flag, place and size), with no parts.
  GameObject* CopyTop(const GameObject& original, GameObject* parent);
  GameObject* CloneTree(const GameObject& original, GameObject* parent);
  void CloneComponents(const GameObject& source, GameObject& target);
  void FlushDestroyed();
  // Runs the destruction calls over the tree of `top` and marks it destroyed; LeaveTree()
  // then takes every destroyed top out of its parent's children in one pass per parent.
  void DestroyNow(GameObject* top, bool callHooks);
  void CallDestroyHooks(GameObject& object, std::uint32_t call, bool callHooks);
  void MarkDestroyed(GameObject& object, std::uint32_t call, bool callHooks);
  void LeaveTree();
  // Over the top-level objects or an object's children.
  template <class List>
  void RemoveDestroyedChildren(List& children, GameObject* parent);
  // Drops the destroyed from the engine's lists and frees their memory: only where no walk
  // over the lists or the tree is in progress, at the end of a frame and of the quit.
  void Reclaim();
  void EndFrame();
  // Whether the frame that ends was quiet, and whether a tick has run since the last change.
  void NoteFrameEnd(std::size_t ran, bool ticked);
  void TakeDueWake();
  // The rules that hold between frames: nothing is being built, and the waiting list counts
  // the objects that wait.
  void VerifyBetweenFrames() const;
  void BuildScene(const std::string& name);

  Services services_;
  SceneRegistry scenes_;
  MainThreadQueue mainThread_;
  CoroutineScheduler coroutines_;
  PictureChanges changes_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  mutable ObjectIndex index_;             // looking a type up files it
  std::vector<Component*> quitters_;      // those with a quit call, creation order
  std::vector<Component*> fixedUpdates_;  // those with a fixed-tick call, creation order
  std::vector<Component*> updates_;       // those with a per-frame call, creation order
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  // Objects waiting to be destroyed. An object's memory is freed only by Reclaim(), which first
  // drops the destroyed ones from here, so every one here can be read.
  std::vector<GameObject*> destroyQueue_;
  std::vector<RefBase*> copiedRefs_;      // the references copied with the clones being made
  std::vector<GameObject*> leavingTops_;  // destroyed, still in their parent's children
  std::vector<std::unique_ptr<GameObject>> destroyed_;  // out of the tree, memory kept
  bool anyDestroyed_ = false;
  bool rootsHaveDestroyed_ = false;
  std::uint32_t nextDestroyCall_ = 0;
  int busy_ = 0;  // frames and quit sequences in progress; memory is reclaimed when none is
  std::uint32_t nextSerial_ = 0;
  WaitingParts waiting_;
  std::size_t waitingObjects_ = 0;  // the live objects that hold deferred parts
  PartSerials* partSerials_ = nullptr;
  const BuiltParts* buildingCode_ = nullptr;  // the code-built parts being built, if any
  int building_ = 0;  // scenes, clones and parts being made; creation calls wait for them
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::string activeScene_;
  double accumulator_ = 0;
  double time_ = 0;
  double deltaTime_ = 0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t changesAtFrameEnd_ = 0;
  bool lastFrameQuiet_ = false;
  bool tickedSinceChange_ = false;
  double wakeAt_ = std::numeric_limits<double>::infinity();  // when no WakeAt waits
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool hasQuit_ = false;
  std::function<void()> beginFrame_;
  std::function<void()> endOfFrame_;
  std::function<void()> draw_;
};

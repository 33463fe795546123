// The engine's frame: input, ticks, first activations, per-frame calls, timed steps, the
// deferred destruction and scene load, the end-of-frame hook, drawing, and the quit sequence.
// Objects, clones, destruction and lookups are in engine_objects.cpp.
#include "platform/engine/engine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "platform/engine/component_class.h"
#include "platform/engine/engine_scopes.h"
#include "platform/engine/verify.h"
#include "platform/log/log.h"

// Marks a frame or quit sequence in progress; the outermost one reclaims the memory of what
// was destroyed once it ends, when no walk over the engine's lists can be in progress.
class Engine::BusyScope {
 public:
  explicit BusyScope(Engine& engine) : engine_(engine) { ++engine_.busy_; }
  ~BusyScope() {
    if (--engine_.busy_ == 0) {
      engine_.Reclaim();
    }
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Engine& engine_;
};

Engine::Engine()
    : coroutines_([this](CoroutineScheduler::Owner owner, std::exception_ptr error) {
        // Every coroutine is started by a component, so a failing step reads like a hook's.
        ReportFailure(static_cast<const Component*>(owner)->TypeName() + ".Coroutine", error);
      }) {}

Engine::~Engine() {
  // Timed steps go first: their frames may refer to the components about to be deleted.
  coroutines_.Clear();
  roots_.clear();
  destroyed_.clear();
}

void Engine::EndBuilding() {
  if (--building_ > 0) {
    return;
  }
  while (!pendingAwake_.empty()) {
    auto batch = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (Component* component : batch) {
      CallAwake(component);
    }
  }
}

void Engine::OnComponentAttached(Component* component) {
  if (component->GetGameObject().IsDestroyed()) {
    // Added to an object already destroyed: it goes with the object's memory, never called.
    component->dead_ = true;
    return;
  }
  const ComponentClass& type = *component->class_;
  changes_.Note();
  if (partSerials_) {
    // A deferred clone's part: it takes the place in the creation order kept for it.
    PD_VERIFY(partSerials_->next < partSerials_->end,
              "a deferred clone of '" + component->GetGameObject().Name() +
                  "' makes more components than its template had when it was cloned, which "
                  "would take the creation order of the objects made after it");
    component->serial_ = partSerials_->next++;
  } else {
    PD_VERIFY(!buildingCode_ || (!type.start && !type.fixedUpdate),
              "built parts make a " + component->TypeName() +
                  ", whose first activation or fixed ticks would come late");
    PD_VERIFY(nextSerial_ < std::numeric_limits<std::uint32_t>::max(),
              "the creation order has no room left");
    component->serial_ = nextSerial_++;
  }
  index_.Add(component);
  if (type.quitRequested || type.applicationQuit) {
    quitters_.push_back(component);
  }
  if (type.fixedUpdate) {
    fixedUpdates_.push_back(component);
  }
  if (type.update) {
    updates_.push_back(component);
  }
  if (partSerials_) {
    // A deferred part: its creation and first activation count as made with its object.
    component->awoken_ = true;
    component->started_ = true;
    return;
  }
  // Only a class with a first activation, a tick or a frame call waits for a start pass.
  if (type.start || type.fixedUpdate || type.update) {
    pendingStart_.push_back(component);
  } else {
    component->started_ = true;
  }
  if (!type.awake) {
    component->awoken_ = true;
  } else if (building_ > 0) {
    pendingAwake_.push_back(component);
  } else {
    CallAwake(component);
  }
}

void Engine::CallAwake(Component* component) {
  if (component->awoken_ || component->dead_) {
    return;
  }
  component->awoken_ = true;
  InvokeHook(component, "Awake", [component] { component->Awake(); });
}

void Engine::RunStartPasses() {
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* component : batch) {
      if (component->started_ || component->dead_) {
        continue;
      }
      component->started_ = true;
      if (component->class_->start) {
        InvokeHook(component, "Start", [component] { component->Start(); });
      }
    }
  }
}

void Engine::CallEvery(std::vector<Component*>& components, const char* hook,
                       void (*call)(Component&, float), float deltaTime) {
  // Components made during the walk are appended and wait for the next walk; the list is
  // indexed afresh each time, since appending may move it.
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components[i];
    if (component->started_ && !component->dead_) {
      InvokeHook(component, hook, [&] { call(*component, deltaTime); });
    }
  }
}

void Engine::LoadScene(std::string name) {
  pendingScene_ = std::move(name);
  hasPendingScene_ = true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!scenes_.Find(name)) {
    Log::Error("there is no scene named '" + name + "'");
    return false;
  }
  BuildScene(name);
  return true;
}

void Engine::BuildScene(const std::string& name) {
  const SceneRegistry::Builder* builder = scenes_.Find(name);
  if (!builder) {
    Log::Error("there is no scene named '" + name + "'");
    return;
  }
  std::vector<GameObject*> leaving;
  for (const auto& root : roots_) {
    if (!root->survivesSceneLoads_ && !root->IsDestroyed()) {
      leaving.push_back(root.get());
    }
  }
  for (GameObject* object : leaving) {
    DestroyNow(object, true);
  }
  LeaveTree();
  activeScene_ = name;
  BuildingScope building(*this);
  Invoke("scene " + name, [&] { (*builder)(*this); });
}

void Engine::RunFrame(double deltaTime) {
  if (hasQuit_) {
    return;
  }
  BusyScope busy(*this);
  ++frameCount_;
  deltaTime_ = deltaTime;
  time_ += deltaTime;
  TakeDueWake();
  if (beginFrame_) {
    Invoke("input", beginFrame_);
  }
  std::size_t ran = mainThread_.Drain(
      [this](const std::function<void()>& task) { Invoke("main-thread task", task); });

  accumulator_ += deltaTime;
  bool ticked = false;
  while (accumulator_ + 1e-9 >= kFixedStep) {
    accumulator_ -= kFixedStep;
    RunStartPasses();
    CallEvery(
        fixedUpdates_, "FixedUpdate", [](Component& c, float) { c.FixedUpdate(); }, 0);
    ticked = true;
  }
  RunStartPasses();
  CallEvery(
      updates_, "Update", [](Component& c, float dt) { c.Update(dt); },
      static_cast<float>(deltaTime));
  ran += coroutines_.ResumeDue(time_);
  FlushDestroyed();
  if (hasPendingScene_) {
    hasPendingScene_ = false;
    BuildScene(pendingScene_);
    // The new scene is active before the next input, as the objects made within a frame are.
    RunStartPasses();
  }
  NoteFrameEnd(ran, ticked);
  EndFrame();
  if (draw_) {
    draw_();
  }
  if (quitRequested_) {
    RunQuitSequence();
  }
  VerifyBetweenFrames();
}

void Engine::VerifyBetweenFrames() const {
  PD_VERIFY(building_ == 0 && !partSerials_ && !buildingCode_ && pendingAwake_.empty(),
            "a frame ended while a scene, a clone or parts were being made (" +
                std::to_string(building_) + " in progress)");
  PD_VERIFY(waiting_.Count() == waitingObjects_,
            "the waiting list counts " + std::to_string(waiting_.Count()) + " parts, but " +
                std::to_string(waitingObjects_) + " objects wait");
}

void Engine::EndFrame() {
  if (endOfFrame_) {
    Invoke("end of frame", endOfFrame_);
  }
}

void Engine::RunQuitSequence() {
  if (hasQuit_) {
    return;
  }
  BusyScope busy(*this);
  quitting_ = true;
  // Only the components whose class has a quit call, in creation order.
  const std::vector<Component*> quitters = quitters_;
  for (Component* component : quitters) {
    if (!component->dead_ && component->class_->quitRequested) {
      InvokeHook(component, "OnQuitRequested", [component] { component->OnQuitRequested(); });
    }
  }
  for (Component* component : quitters) {
    if (!component->dead_ && component->class_->applicationQuit) {
      InvokeHook(component, "OnApplicationQuit", [component] { component->OnApplicationQuit(); });
    }
  }
  EndFrame();
  // The last top-level object first; whatever the destruction calls make goes too.
  for (;;) {
    std::vector<GameObject*> left;
    for (const auto& root : roots_) {
      if (!root->IsDestroyed() && root->destroyCall_ == 0) {
        left.push_back(root.get());
      }
    }
    if (left.empty()) {
      break;
    }
    for (auto it = left.rbegin(); it != left.rend(); ++it) {
      DestroyNow(*it, true);
      LeaveTree();
    }
  }
  EndFrame();
  hasQuit_ = true;
}

void Engine::Invoke(std::string_view context, const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    ReportFailure(context, std::current_exception());
  }
}

void Engine::ReportFailure(std::string_view context, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string(context) + ": " + e.what());
  } catch (...) {
    Log::Error(std::string(context) + ": failed");
  }
}

CoroutineHandle Engine::StartCoroutine(Component* owner, Coroutine coroutine) {
  if (owner->dead_) {
    return {};  // a destroyed component runs nothing more
  }
  return coroutines_.Start(owner, std::move(coroutine), time_);
}

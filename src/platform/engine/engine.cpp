#include "platform/engine/engine.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "platform/engine/clone_map.h"
#include "platform/engine/ref.h"
#include "platform/log/log.h"

Engine::Engine()
    : coroutines_([this](CoroutineScheduler::Owner owner, std::exception_ptr error) {
        // Every coroutine is started by a component, so a failing step reads like a hook's.
        ReportFailure(static_cast<const Component*>(owner)->TypeName() + ".Coroutine", error);
      }) {}

Engine::~Engine() {
  // Timed steps go first: their frames may refer to the components about to be deleted.
  coroutines_.Clear();
  roots_.clear();
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> object(new GameObject(this, std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  return raw;
}

namespace {

GameObject* CloneTree(Engine& engine, const GameObject& original, GameObject* parent,
                      CloneMap& map) {
  GameObject* copy = engine.CreateObject(original.Name(), parent);
  copy->SetActive(original.ActiveSelf());
  copy->SetLocalPosition(original.LocalPosition());
  copy->SetLocalRotation(original.LocalRotation());
  copy->SetSize(original.Size().width, original.Size().height);
  map.Add(&original, copy);
  for (const auto& child : original.Children()) {
    CloneTree(engine, *child, copy, map);
  }
  return copy;
}

}  // namespace

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
  ++building_;
  CloneMap map;
  GameObject* copy = CloneTree(*this, original, parent, map);
  // Components are copied after the whole tree exists; the references copied with them are
  // then pointed into the clone.
  std::vector<RefBase*> copiedRefs;
  {
    RefBase::Collector collect(copiedRefs);
    std::function<void(const GameObject&)> copyComponents = [&](const GameObject& source) {
      GameObject* target = map.Find(&source);
      for (const auto& entry : source.components_) {
        if (!entry.cloner) {
          Log::Error("cannot clone a " + entry.component->TypeName() + " of " + source.Name());
          continue;
        }
        Component* component = target->Attach(entry.cloner(*entry.component), entry.cloner);
        map.Add(entry.component.get(), component);
      }
      for (const auto& child : source.Children()) {
        copyComponents(*child);
      }
    };
    copyComponents(original);
  }
  for (RefBase* ref : copiedRefs) {
    ref->Remap(map);
  }
  EndBuilding();
  return copy;
}

void Engine::EndBuilding() {
  // Creation calls wait until the whole tree exists and has its settings.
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
  components_.push_back(component);
  pendingStart_.push_back(component);
  if (building_ > 0) {
    pendingAwake_.push_back(component);
  } else {
    CallAwake(component);
  }
}

void Engine::CallAwake(Component* component) {
  if (component->awoken_) {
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
      if (component->started_) {
        continue;
      }
      component->started_ = true;
      InvokeHook(component, "Start", [component] { component->Start(); });
    }
  }
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) {
    return;
  }
  object->destroyPending_ = true;
  destroyQueue_.push_back(object);
}

void Engine::MarkSurviveSceneLoads(GameObject* object) {
  if (!object) {
    return;
  }
  while (object->parent_) {
    object = object->parent_;
  }
  object->survivesSceneLoads_ = true;
}

void Engine::ForEachComponentOf(GameObject& object, const std::function<void(Component&)>& visit) {
  for (auto& entry : object.components_) {
    visit(*entry.component);
  }
  for (auto& child : object.children_) {
    ForEachComponentOf(*child, visit);
  }
}

void Engine::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    // An object may have gone with an ancestor earlier in the batch; its token tells.
    std::vector<std::pair<GameObject*, std::weak_ptr<const void>>> batch;
    for (GameObject* object : destroyQueue_) {
      batch.emplace_back(object, object->LifeToken());
    }
    destroyQueue_.clear();
    for (auto& [object, life] : batch) {
      if (!life.expired()) {
        DestroyNow(object, true);
      }
    }
  }
}

void Engine::DestroyNow(GameObject* object, bool callHooks) {
  std::unordered_set<const Component*> dead;
  ForEachComponentOf(*object, [&](Component& component) {
    if (callHooks) {
      InvokeHook(&component, "OnDestroy", [&component] { component.OnDestroy(); });
    }
    coroutines_.StopAllOf(&component);
    dead.insert(&component);
  });
  auto isDead = [&](Component* component) { return dead.count(component) > 0; };
  std::erase_if(components_, isDead);
  std::erase_if(pendingStart_, isDead);
  std::erase_if(pendingAwake_, isDead);
  DetachAndDelete(object);
}

void Engine::DetachAndDelete(GameObject* object) {
  auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [object](const auto& sibling) { return sibling.get() == object; });
  if (it != siblings.end()) {
    siblings.erase(it);
  }
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& object) {
    visit(object);
    for (const auto& child : object.children_) {
      walk(*child);
    }
  };
  for (const auto& root : roots_) {
    walk(*root);
  }
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& object) {
    if (!found && object.Name() == name) {
      found = &object;
    }
  });
  return found;
}

std::vector<GameObject*> Engine::FindAll(std::string_view name) const {
  std::vector<GameObject*> found;
  ForEachObject([&](GameObject& object) {
    if (object.Name() == name) {
      found.push_back(&object);
    }
  });
  return found;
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
    if (!root->survivesSceneLoads_) {
      leaving.push_back(root.get());
    }
  }
  for (GameObject* object : leaving) {
    DestroyNow(object, true);
  }
  activeScene_ = name;
  ++building_;
  Invoke("scene " + name, [&] { (*builder)(*this); });
  EndBuilding();
}

void Engine::RunFrame(double deltaTime) {
  if (hasQuit_) {
    return;
  }
  ++frameCount_;
  deltaTime_ = deltaTime;
  time_ += deltaTime;
  if (beginFrame_) {
    Invoke("input", beginFrame_);
  }
  mainThread_.Drain(
      [this](const std::function<void()>& task) { Invoke("main-thread task", task); });

  accumulator_ += deltaTime;
  while (accumulator_ + 1e-9 >= kFixedStep) {
    accumulator_ -= kFixedStep;
    RunStartPasses();
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component* component = components_[i];
      if (component->started_) {
        InvokeHook(component, "FixedUpdate", [component] { component->FixedUpdate(); });
      }
    }
  }
  RunStartPasses();
  const float frameTime = static_cast<float>(deltaTime);
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    if (component->started_) {
      InvokeHook(component, "Update", [&] { component->Update(frameTime); });
    }
  }
  coroutines_.ResumeDue(time_);
  FlushDestroyed();
  if (hasPendingScene_) {
    hasPendingScene_ = false;
    BuildScene(pendingScene_);
    // The new scene is active before the next input, as the objects made within a frame are.
    RunStartPasses();
  }
  EndFrame();
  if (draw_) {
    draw_();
  }
  if (quitRequested_) {
    RunQuitSequence();
  }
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
  quitting_ = true;
  std::vector<Component*> all = components_;
  for (Component* component : all) {
    InvokeHook(component, "OnQuitRequested", [component] { component->OnQuitRequested(); });
  }
  for (Component* component : all) {
    InvokeHook(component, "OnApplicationQuit", [component] { component->OnApplicationQuit(); });
  }
  EndFrame();
  while (!roots_.empty()) {
    DestroyNow(roots_.back().get(), true);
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
  return coroutines_.Start(owner, std::move(coroutine), time_);
}

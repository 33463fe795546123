// The engine's objects: creation, clones, destruction in batches, and the lookups by name.
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/engine/clone_map.h"
#include "platform/engine/component_class.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_scopes.h"
#include "platform/engine/ref.h"
#include "platform/engine/verify.h"
#include "platform/log/log.h"

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  return MakeObject(index_.Intern(name), parent);
}

GameObject* Engine::MakeObject(ObjectName* name, GameObject* parent) {
  if (parent) {
    // A child added to a deferred clone must come after the clone's own.
    parent->VerifyMade();
  }
  std::unique_ptr<GameObject> object(new GameObject(this, name));
  GameObject* raw = object.get();
  changes_.Note();
  if (parent) {
    raw->indexInParent_ = static_cast<std::uint32_t>(parent->children_.size());
    raw->parent_ = parent;
    parent->firstChangedChild_ = std::min(parent->firstChangedChild_, raw->indexInParent_);
    parent->children_.push_back(std::move(object));
  } else {
    raw->indexInParent_ = static_cast<std::uint32_t>(roots_.size());
    roots_.push_back(std::move(object));
  }
  if (parent && parent->dead_) {
    raw->dead_ = true;  // made under an object already destroyed: it goes with its memory
  } else {
    index_.Add(raw);
  }
  return raw;
}

void Engine::Rename(GameObject* object, std::string_view name) {
  ObjectName* to = index_.Intern(name);
  if (!object->dead_) {
    index_.Rename(object, object->name_, to);
  }
  object->name_ = to;
}

GameObject* Engine::CopyTop(const GameObject& original, GameObject* parent) {
  GameObject* copy = MakeObject(original.name_, parent);
  copy->SetActive(original.ActiveSelf());
  copy->SetLocalPosition(original.LocalPosition());
  copy->SetLocalRotation(original.LocalRotation());
  copy->SetSize(original.Size().width, original.Size().height);
  return copy;
}

GameObject* Engine::CloneTree(const GameObject& original, GameObject* parent) {
  PD_VERIFY(!original.deferred_, "'" + original.Name() +
                                     "' is cloned while its parts wait to be built: "
                                     "EnsureTreeBuilt what is cloned first");
  // Counted first, so a clone made inside its own template is not copied into itself.
  const std::size_t children = original.ChildCount();
  GameObject* copy = CopyTop(original, parent);
  copy->children_.reserve(children);
  copy->components_.reserve(original.components_.size());
  for (std::size_t i = 0; i < children; ++i) {
    const GameObject& child = *original.Children()[i];
    if (!child.dead_) {
      CloneTree(child, copy);
    }
  }
  return copy;
}

void Engine::CloneComponents(const GameObject& source, GameObject& target) {
  for (const auto& component : source.components_) {
    const ComponentClass& type = *component->class_;
    if (!type.cloner) {
      Log::Error("cannot clone a " + component->TypeName() + " of " + source.Name());
      continue;
    }
    target.Attach(type.cloner(*component), type);
  }
  // The clone's children are the template's live ones, in order.
  std::size_t next = 0;
  for (const auto& child : source.Children()) {
    if (child->dead_) {
      continue;
    }
    if (next >= target.ChildCount()) {
      break;
    }
    CloneComponents(*child, *target.Children()[next++]);
  }
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
  BuildingScope building(*this);
  GameObject* copy = CloneTree(original, parent);
  // Components are copied after the whole tree exists; the references copied with them are
  // then pointed into the clone.
  CopiedRefs copied(*this);
  {
    RefBase::Collector collect(copiedRefs_);
    CloneComponents(original, *copy);
  }
  copied.PointInto(CloneMap(original, *copy));
  return copy;
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyPending_ || object->dead_ || object->destroyCall_ != 0) {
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

void Engine::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    // Destruction calls may queue more; an object that went with an ancestor meanwhile is
    // still in memory, marked destroyed, and DestroyNow passes it by.
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* object : batch) {
      DestroyNow(object, true);
    }
  }
  LeaveTree();
}

void Engine::DestroyNow(GameObject* top, bool callHooks) {
  if (top->dead_ || top->destroyCall_ != 0) {
    return;  // gone, or an outer call is destroying it
  }
  const std::uint32_t call = ++nextDestroyCall_;
  changes_.Note();
  CallDestroyHooks(*top, call, callHooks);
  MarkDestroyed(*top, call, callHooks);
  leavingTops_.push_back(top);
  if (top->parent_) {
    top->parent_->hasDeadChild_ = true;
  } else {
    rootsHaveDestroyed_ = true;
  }
  anyDestroyed_ = true;
}

void Engine::CallDestroyHooks(GameObject& object, std::uint32_t call, bool callHooks) {
  object.destroyCall_ = call;
  // Indexed, since the calls may add components and children; those are called too.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* component = object.components_[i].get();
    if (callHooks) {
      InvokeHook(component, "OnDestroy", [component] { component->OnDestroy(); });
    }
    coroutines_.StopAllOf(component);
  }
  // The objects as made: parts still deferred are never made only to go.
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    GameObject& child = *object.children_[i];
    if (!child.dead_ && child.destroyCall_ == 0) {
      CallDestroyHooks(child, call, callHooks);
    }
  }
}

void Engine::MarkDestroyed(GameObject& object, std::uint32_t call, bool callHooks) {
  if (object.dead_) {
    return;
  }
  if (object.destroyCall_ == 0) {
    CallDestroyHooks(object, call, callHooks);  // made under it after its calls had passed
  } else if (object.destroyCall_ != call) {
    return;  // an outer destruction is running its calls; it marks its own
  }
  MakeClonesOutliving(object);
  for (const auto& component : object.components_) {
    component->dead_ = true;
    coroutines_.StopAllOf(component.get());  // one started by a destruction call
  }
  if (object.deferred_) {
    StopWaiting(object);  // its parts were never needed, and now never will be
    object.deferred_.reset();
  }
  object.dead_ = true;
  object.life_.reset();
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    MarkDestroyed(*object.children_[i], call, callHooks);
  }
}

void Engine::LeaveTree() {
  std::vector<GameObject*> tops = std::move(leavingTops_);
  leavingTops_.clear();
  for (GameObject* top : tops) {
    GameObject* parent = top->parent_;
    if (parent ? parent->hasDeadChild_ : rootsHaveDestroyed_) {
      if (parent) {
        RemoveDestroyedChildren(parent->children_, parent);
      } else {
        RemoveDestroyedChildren(roots_, nullptr);
      }
    }
  }
}

template <class List>
void Engine::RemoveDestroyedChildren(List& children, GameObject* parent) {
  // One pass however many of them went: the survivors close up and learn their new places.
  std::uint32_t kept = 0;
  std::uint32_t firstRemoved = GameObject::kNone;
  for (std::uint32_t i = 0; i < children.size(); ++i) {
    if (children[i]->dead_) {
      firstRemoved = std::min(firstRemoved, i);
      destroyed_.push_back(std::move(children[i]));
    } else {
      if (kept != i) {
        children[kept] = std::move(children[i]);
      }
      children[kept]->indexInParent_ = kept;
      ++kept;
    }
  }
  children.resize(kept);
  if (parent) {
    parent->hasDeadChild_ = false;
    parent->firstChangedChild_ = std::min(parent->firstChangedChild_, firstRemoved);
  } else {
    rootsHaveDestroyed_ = false;
  }
}

void Engine::Reclaim() {
  if (!anyDestroyed_) {
    return;
  }
  LeaveTree();
  auto destroyed = [](const Component* component) { return component->dead_; };
  for (auto* list : {&quitters_, &fixedUpdates_, &updates_, &pendingAwake_, &pendingStart_}) {
    std::erase_if(*list, destroyed);
  }
  index_.Sweep();
  std::erase_if(destroyQueue_, [](const GameObject* object) { return object->dead_; });
  destroyed_.clear();
  anyDestroyed_ = false;
}

void Engine::ForEachObject(Build, const std::function<void(GameObject&)>& visit) {
  EnsureAllBuilt();
  ForEachObject(visit);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  struct Walk {
    const std::function<void(GameObject&)>& visit;
    void operator()(GameObject& object) const {
      if (object.IsDestroyed()) {
        return;
      }
      visit(object);
      // Indexed, since a visit may make the parts of an object below.
      for (std::size_t i = 0; i < object.children_.size(); ++i) {
        (*this)(*object.children_[i]);
      }
    }
  };
  const Walk walk{visit};
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    walk(*roots_[i]);
  }
}

void Engine::ForEachLiveComponent(const std::function<void(Component*)>& visit) const {
  ForEachObject([&](GameObject& object) {
    // Indexed, since a visit may add components to the object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      if (Component* component = object.components_[i].get(); !component->dead_) {
        visit(component);
      }
    }
  });
}

bool Engine::InLayoutOrder(const GameObject& a, const GameObject& b) {
  auto depthOf = [](const GameObject* object) {
    std::size_t depth = 0;
    for (; object->Parent(); object = object->Parent()) {
      ++depth;
    }
    return depth;
  };
  const std::size_t depthA = depthOf(&a);
  const std::size_t depthB = depthOf(&b);
  const GameObject* x = &a;
  const GameObject* y = &b;
  for (std::size_t d = depthA; d > depthB; --d) {
    x = x->Parent();
  }
  for (std::size_t d = depthB; d > depthA; --d) {
    y = y->Parent();
  }
  if (x == y) {
    return depthA < depthB;  // one holds the other: the holder comes first
  }
  while (x->Parent() != y->Parent()) {
    x = x->Parent();
    y = y->Parent();
  }
  return x->IndexInParent() < y->IndexInParent();
}

const std::vector<GameObject*>* Engine::NamedObjects(std::string_view name) const {
  const ObjectName* named = index_.Named(name);
  return named ? &named->objects : nullptr;
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* first = nullptr;
  if (const auto* objects = NamedObjects(name)) {
    for (GameObject* object : *objects) {
      if (!object->dead_ && (!first || InLayoutOrder(*object, *first))) {
        first = object;
      }
    }
  }
  return first;
}

GameObject* Engine::Find(std::string_view name, Build) {
  EnsureBuiltNamed(name);
  return Find(name);
}

std::vector<GameObject*> Engine::FindAll(std::string_view name) const {
  std::vector<GameObject*> found;
  if (const auto* objects = NamedObjects(name)) {
    std::copy_if(objects->begin(), objects->end(), std::back_inserter(found),
                 [](const GameObject* object) { return !object->dead_; });
  }
  std::sort(found.begin(), found.end(),
            [](const GameObject* a, const GameObject* b) { return InLayoutOrder(*a, *b); });
  return found;
}

std::size_t Engine::CountNamed(std::string_view name) const {
  const auto* objects = NamedObjects(name);
  return objects ? static_cast<std::size_t>(
                       std::count_if(objects->begin(), objects->end(),
                                     [](const GameObject* object) { return !object->dead_; }))
                 : 0;
}

std::size_t Engine::CountNamed(std::string_view name, Build) {
  EnsureBuiltNamed(name);
  return CountNamed(name);
}

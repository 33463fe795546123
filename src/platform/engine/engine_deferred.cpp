// Objects whose parts are made when they are built: a clone's top object at once, its
// children and components later, as they would have been made at its creation; or an object
// with parts that code builds. Nothing here runs but when asked: EnsureBuilt() and its kin,
// a lookup given Build::Waiting, or a template about to go whose clones stay.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <typeinfo>

#include "platform/engine/built_parts.h"
#include "platform/engine/class_name.h"
#include "platform/engine/clone_map.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_scopes.h"
#include "platform/engine/ref.h"
#include "platform/engine/scoped_value.h"
#include "platform/engine/verify.h"

namespace {

void AddShape(const GameObject& object, WaitingParts::Shape& shape) {
  PD_VERIFY(!object.Deferred(), "'" + object.Name() +
                                    "' is cloned while parts of it wait to be built: "
                                    "EnsureTreeBuilt it first");
  ++shape.objects;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const Component& component = *object.ComponentAt(i);
    PD_VERIFY(!component.Class().fixedUpdate,
              "a deferred clone of '" + object.Name() + "' would copy a " + component.TypeName() +
                  ", whose fixed ticks it would miss while it waits");
    shape.components += component.Class().cloner ? 1 : 0;
  }
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed()) {
      AddShape(*child, shape);
    }
  }
}

bool NamedBelow(const GameObject& object, std::string_view name) {
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed() && (child->Name() == name || NamedBelow(*child, name))) {
      return true;
    }
  }
  return false;
}

bool CarriesComponent(const GameObject& object, bool (*is)(const Component*)) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    if (is(object.ComponentAt(i))) {
      return true;
    }
  }
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed() && CarriesComponent(*child, is)) {
      return true;
    }
  }
  return false;
}

}  // namespace

WaitingParts::Shape Engine::TemplateShape(const GameObject& original) {
  WaitingParts::Shape shape;
  AddShape(original, shape);
  return shape;
}

GameObject* Engine::InstantiateDeferred(const GameObject& original, GameObject* parent,
                                        std::unique_ptr<DeferredParts> parts) {
  PD_VERIFY(parts != nullptr, "a deferred clone of '" + original.Name() + "' has no parts");
  GameObject* copy = CopyTop(original, parent);
  if (copy->dead_) {
    return copy;  // made under an object already destroyed: it never needs its parts
  }
  // The template keeps its shape while clones wait, so it is measured once.
  const WaitingParts::Shape shape =
      waiting_.AddClone(original, [&original] { return TemplateShape(original); });
  // The creation order its components would have had, kept for them.
  PD_VERIFY(nextSerial_ <= std::numeric_limits<std::uint32_t>::max() - shape.components,
            "the creation order has no room left for the clones' components");
  parts->original_ = &original;
  parts->firstSerial_ = nextSerial_;
  nextSerial_ += shape.components;
  copy->deferred_ = std::move(parts);
  ++waitingObjects_;
  return copy;
}

GameObject* Engine::CreateDeferred(std::string name, GameObject* parent,
                                   std::unique_ptr<BuiltParts> parts) {
  PD_VERIFY(parts != nullptr, "'" + name + "' has no parts to build");
  PD_VERIFY(!parts->Manifest().AnyKindWith(&ComponentClass::start) &&
                !parts->Manifest().AnyKindWith(&ComponentClass::fixedUpdate),
            "the parts of '" + name +
                "' declare a class with a first activation or a fixed tick, which would come "
                "late when they are built");
  GameObject* object = CreateObject(std::move(name), parent);
  if (!object->dead_) {
    waiting_.AddBuilt(*object, *parts);
    object->deferred_ = std::move(parts);
    ++waitingObjects_;
  }
  return object;
}

WaitingParts::Shape Engine::StopWaiting(GameObject& object) {
  --waitingObjects_;
  if (const GameObject* original = object.deferred_->original_) {
    return waiting_.DropClone(*original);
  }
  waiting_.DropBuilt(static_cast<BuiltParts&>(*object.deferred_));
  return {};
}

void Engine::EnsureBuilt(GameObject& object) {
  if (object.deferred_) {
    PD_VERIFY(object.engine_ == this, "'" + object.Name() + "' is built by another engine");
    MakeDeferredParts(object);
  }
}

void Engine::EnsureTreeBuilt(GameObject& object) {
  EnsureBuilt(object);
  // Indexed: what a build makes below is built in its turn.
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    if (!object.children_[i]->dead_) {
      EnsureTreeBuilt(*object.children_[i]);
    }
  }
}

void Engine::MakeDeferredParts(GameObject& object) {
  // A clone's template may leave the waiting list with it: its shape is kept from there.
  const WaitingParts::Shape shape = StopWaiting(object);
  // Taken first, so whatever the making asks of the object finds its parts being made, and a
  // part whose making fails is not made (or reported) again.
  const std::unique_ptr<DeferredParts> parts = std::move(object.deferred_);
  BuildingScope building(*this);
  try {
    if (parts->original_) {
      MakeClone(*parts, shape, object);
    } else {
      BuildParts(static_cast<BuiltParts&>(*parts), object);
    }
  } catch (...) {
    const DeferredParts& failed = *parts;
    ReportFailure(ClassName(typeid(failed)), std::current_exception());
  }
}

void Engine::BuildParts(BuiltParts& parts, GameObject& object) {
  const ScopedValue<const BuiltParts*> building(buildingCode_, &parts);
  // A clone made inside the build numbers its own components.
  const ScopedValue<PartSerials*> numbering(partSerials_, nullptr);
  parts.Build(object);
  // An object that went with a scene load during its build keeps nothing to compare.
  PD_VERIFY_IN_TESTS(object.dead_ || parts.Manifest().Difference(object).empty(),
                     "the parts of '" + object.Name() +
                         "' differ from their manifest: " + parts.Manifest().Difference(object));
}

void Engine::MakeClone(DeferredParts& parts, WaitingParts::Shape shape, GameObject& object) {
  const GameObject& original = *parts.original_;
  PD_VERIFY(!original.dead_, "a clone of '" + object.Name() + "' outlived its template");
  PD_VERIFY(TemplateShape(original).objects == shape.objects,
            "the template '" + original.Name() + "' changed its shape while clones of it waited");
  const ScopedValue<const BuiltParts*> cloning(buildingCode_, nullptr);
  for (const auto& child : original.children_) {
    if (!child->dead_) {
      CloneTree(*child, &object);
    }
  }
  CopiedRefs copied(*this);
  {
    PartSerials serials{parts.firstSerial_, parts.firstSerial_ + shape.components};
    const ScopedValue<PartSerials*> numbering(partSerials_, &serials);
    RefBase::Collector collect(copiedRefs_);
    CloneComponents(original, object);
  }
  copied.PointInto(CloneMap(original, object));
  parts.Made(object);
}

void Engine::MakeAllDeferredOf(const GameObject* original) {
  std::vector<GameObject*> clones;
  ForEachObject([&](GameObject& object) {
    if (object.deferred_ && object.deferred_->original_ == original) {
      clones.push_back(&object);
    }
  });
  for (GameObject* clone : clones) {
    if (clone->deferred_) {
      MakeDeferredParts(*clone);
    }
  }
}

void Engine::EnsureBuiltNamed(std::string_view name) {
  BuildWaitingWhere([name](const GameObject& original) { return NamedBelow(original, name); },
                    [name](const BuiltParts& parts) { return parts.Manifest().CarriesName(name); });
}

void Engine::BuildWaitingWith(bool (*is)(const Component*)) {
  BuildWaitingWhere([is](const GameObject& original) { return CarriesComponent(original, is); },
                    [is](const BuiltParts& parts) { return parts.Manifest().CarriesKind(is); });
}

void Engine::BuildWaitingWhere(const std::function<bool(const GameObject&)>& carries,
                               const std::function<bool(const BuiltParts&)>& builtCarries) {
  // Again while a pass found some, since what it builds may make more that wait.
  for (bool found = true; found && !waiting_.Empty();) {
    std::vector<const GameObject*> originals;
    for (const WaitingParts::Template& entry : waiting_.Templates()) {
      if (carries(*entry.original)) {
        originals.push_back(entry.original);
      }
    }
    std::vector<GameObject*> built;
    for (const WaitingParts::Built& entry : waiting_.AllBuilt()) {
      if (builtCarries(*entry.parts)) {
        built.push_back(entry.object);
      }
    }
    found = !originals.empty() || !built.empty();
    for (const GameObject* original : originals) {
      MakeAllDeferredOf(original);
    }
    for (GameObject* object : built) {
      // Built or destroyed meanwhile by another's build: nothing waits there any more.
      if (object->deferred_) {
        MakeDeferredParts(*object);
      }
    }
  }
}

void Engine::EnsureAllBuilt() {
  // What a build makes may wait in its turn: on until nothing does.
  while (!waiting_.Empty()) {
    if (waiting_.Templates().empty()) {
      MakeDeferredParts(*waiting_.AllBuilt().front().object);
      continue;
    }
    const GameObject* original = waiting_.Templates().back().original;
    MakeAllDeferredOf(original);
    PD_VERIFY(!waiting_.Find(*original),
              "clones of '" + original->Name() + "' wait where no walk of the tree finds them");
  }
}

void Engine::MakeClonesOutliving(const GameObject& original) {
  if (!waiting_.Find(original)) {
    return;
  }
  std::vector<GameObject*> outliving;
  ForEachObject([&](GameObject& object) {
    if (object.deferred_ && object.deferred_->original_ == &original && object.destroyCall_ == 0) {
      outliving.push_back(&object);
    }
  });
  for (GameObject* clone : outliving) {
    if (clone->deferred_) {
      MakeDeferredParts(*clone);
    }
  }
}

// WaitingParts: the engine's list of the parts that wait to be made: the templates whose
// deferred clones wait (how many, and the shape the template had when the first was made,
// which it must keep while they wait), and the objects whose built parts wait. Its counts
// can only go down by what went up, and the engine checks them against the objects that
// wait at every frame's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BuiltParts;
class GameObject;

class WaitingParts {
 public:
  // A template's objects and the components a clone of it copies.
  struct Shape {
    std::uint32_t objects = 0;
    std::uint32_t components = 0;
    friend bool operator==(Shape, Shape) = default;
  };
  struct Template {
    const GameObject* original;
    std::size_t clones;
    Shape shape;
  };

  bool Empty() const { return templates_.empty() && built_.empty(); }
  // Everything that waits: the clones of every template and the objects with built parts.
  std::size_t Count() const;

  // The template's entry, or null when no clone of it waits. There are few templates (the
  // diary has one), so a look along the list is the quickest.
  const Template* Find(const GameObject& original) const {
    for (const Template& entry : templates_) {
      if (entry.original == &original) {
        return &entry;
      }
    }
    return nullptr;
  }
  // One more clone of `original` waits. Returns the template's shape: kept since the first
  // clone, or measured now by `measure` when none waited before.
  template <class Measure>
  Shape AddClone(const GameObject& original, Measure&& measure) {
    for (Template& entry : templates_) {
      if (entry.original == &original) {
        ++entry.clones;
        return entry.shape;
      }
    }
    templates_.push_back({&original, 1, measure()});
    return templates_.back().shape;
  }
  // One clone of `original` waits no more. Returns the shape kept for its template.
  Shape DropClone(const GameObject& original);
  const std::vector<Template>& Templates() const { return templates_; }

  struct Built {
    GameObject* object;
    BuiltParts* parts;
  };
  void AddBuilt(GameObject& object, BuiltParts& parts);
  void DropBuilt(BuiltParts& parts);
  const std::vector<Built>& AllBuilt() const { return built_; }

 private:
  std::vector<Template> templates_;
  std::vector<Built> built_;
};

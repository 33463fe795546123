// PartsManifest: what parts built late (see BuiltParts) make below their object, declared once
// where the parts are declared: the names of the objects they make and the classes of the
// components (the object's own among them). The engine answers lookups for waiting parts from
// it alone, and checks every Build() against it in test builds, so what is made and what the
// lookups are told cannot drift apart. Names and kinds are of lasting storage.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component_class.h"

class GameObject;

class PartsManifest {
 public:
  // A class of component the parts make, with one component of it that is never attached:
  // lookups of a type ask it whether it is of that type.
  struct Kind {
    const ComponentClass* type;
    const Component* prototype;

    template <class T>
    static Kind Of() {
      static const T prototype;
      return {&ComponentClass::Of<T>(), &prototype};
    }
  };
  template <class... T>
  static std::span<const Kind> KindsOf() {
    static const std::array<Kind, sizeof...(T)> kinds{Kind::Of<T>()...};
    return kinds;
  }

  PartsManifest() = default;
  PartsManifest(std::vector<std::string_view> names, std::span<const Kind> kinds)
      : names_(std::move(names)), kinds_(kinds) {}
  // The parts also make what `more` declares, which its owner may fill in later (what every
  // panel of a kind shares, or gets added by someone else); `more` outlives this manifest.
  PartsManifest& Also(const PartsManifest* more) {
    also_ = more;
    return *this;
  }

  bool CarriesName(std::string_view name) const;
  bool CarriesKind(bool (*is)(const Component*)) const;
  // Whether a declared class has the hook named, which parts made late must not have.
  bool AnyKindWith(bool ComponentClass::*hook) const;
  // How what was made at and below `object` differs from the declaration (a name or a class
  // made but not declared, or declared but not made), or nothing when it does not.
  std::string Difference(const GameObject& object) const;

 private:
  std::vector<std::string_view> names_;
  std::span<const Kind> kinds_;
  const PartsManifest* also_ = nullptr;
};

// ClassValues: the play runner's lookup of the named class-wide values (and public fields of
// live components) that automation reads with `value CLASS.FIELD`; the app registers them
// in one line a value (app_values.cpp). Floats read back as the shortest text that parses to
// the same 32-bit value.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/numbers/shortest_float_text.h"

class ClassValues {
 public:
  using Reader = std::function<std::optional<std::string>()>;

  void Add(std::string name, Reader read) { readers_[std::move(name)] = std::move(read); }

  // A class-wide (static) field, read through its address.
  template <class T>
  void AddStatic(std::string name, const T* field) {
    Add(std::move(name), [field]() -> std::optional<std::string> { return ToText(*field); });
  }

  // A public field of the one live component of class C.
  template <class C, class Get>
  void AddLive(std::string name, Engine& engine, Get get) {
    Add(std::move(name), [&engine, get]() -> std::optional<std::string> {
      auto live = engine.FindComponents<C>(Build::Waiting);
      if (live.size() != 1) {
        return std::nullopt;
      }
      return ToText(get(*live.front()));
    });
  }

  // The value's text, or nothing when the name is unknown or has no live component.
  std::optional<std::string> Read(const std::string& name) const;
  bool Has(const std::string& name) const { return readers_.count(name) > 0; }
  std::vector<std::string> Names() const;

  static std::string ToText(float value) { return ShortestFloatText(value); }
  static std::string ToText(double value) { return ToText(static_cast<float>(value)); }
  static std::string ToText(bool value) { return value ? "true" : "false"; }
  static std::string ToText(int value) { return std::to_string(value); }
  static std::string ToText(const std::string& value) { return value; }

 private:
  std::map<std::string, Reader> readers_;
};

/*
 * Reads values as text through readers stored by name; a reader runs at each Read, and an unknown
 * name gives nothing.
 */
#include "platform/engine/class_values.h"

#include <charconv>
#include <cmath>

std::optional<std::string> ClassValues::Read(const std::string& name) const {
  auto it = readers_.find(name);
  if (it == readers_.end()) {
    return std::nullopt;
  }
  return it->second();
}

std::vector<std::string> ClassValues::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, reader] : readers_) {
    names.push_back(name);
  }
  return names;
}

std::string ClassValues::ToText(float value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "Infinity" : "-Infinity";
  }
  char buffer[64];
  // Writes the shortest text that reads back as the same float, whatever the locale, and no
  // terminating zero, hence the end pointer.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

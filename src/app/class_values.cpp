/*
 * Finds a reader by its exact name and runs it at each call, so no value is cached.
 */
#include "app/class_values.h"

std::optional<std::string> ClassValues::Read(const std::string& name) const {
  auto it = readers_.find(name);
  if (it == readers_.end()) {
    return std::nullopt;
  }
  // Can still be nothing for a known name: a live field needs exactly one component.
  return it->second();
}

// The map keeps the names sorted, so the list is too.
std::vector<std::string> ClassValues::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, reader] : readers_) {
    names.push_back(name);
  }
  return names;
}

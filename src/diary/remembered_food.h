// RememberedFood: a food the user has logged, as the diary remembers it across days: a
// catalogue food by its code with the amount logged last, or an own food by its name with the
// protein logged last; how often it was logged, and when last (a running count: larger is
// later).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct RememberedFood {
  int food = 0;                 // 1 to 161 for a catalogue food, 0 for an own food
  std::string name;             // the own food's name as typed; empty for a catalogue food
  std::optional<float> amount;  // the amount of a catalogue food logged last
  float protein = 0;            // the protein of the line logged last
  std::int64_t times = 0;
  std::int64_t last = 0;

  bool IsOwnFood() const { return food == 0; }
  friend bool operator==(const RememberedFood&, const RememberedFood&) = default;
};

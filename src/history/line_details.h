// LineDetails: what a diary line was made from, kept beside the line since the diary began
// keeping it: the food (a catalogue food's code, or the name of the user's own food), the
// amount and its unit (none for an own food, whose protein is typed), the line's protein, and
// the local time the line was added. Lines stored before have none, and keep only their text.
// A past day's lines carry them into the archive, and the export writes them out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock/local_date_time.h"

// The unit of a line's amount; an own food's line has none.
enum class LineUnit { None, Grams, Millilitres };

struct LineDetails {
  // The catalogue's codes run from 1 to this one (the catalogue checks that it agrees).
  static constexpr int kLastFoodCode = 161;
  // The longest own food's name kept, in bytes: what a field takes.
  static constexpr std::size_t kMostNameBytes = 256;

  // 1 to kLastFoodCode for a catalogue food, 0 for the user's own food.
  int food = 0;
  // The own food's name as typed; empty for a catalogue food.
  std::string name;
  // Grams or millilitres of a catalogue food; none for an own food.
  std::optional<float> amount;
  LineUnit unit = LineUnit::None;
  float protein = 0;
  LocalDateTime added;

  bool IsOwnFood() const { return food == 0; }
  // Whether the parts agree with each other: a catalogue food has an amount and its unit and
  // no name, an own food a name of at most kMostNameBytes and neither; the numbers are
  // finite 32-bit floats and the time a real one.
  bool WellFormed() const;

  // The unit as stored: "g", "ml", or empty for none.
  static std::string_view UnitText(LineUnit unit);
  static std::optional<LineUnit> UnitFromText(std::string_view text);

  friend bool operator==(const LineDetails&, const LineDetails&) = default;
};

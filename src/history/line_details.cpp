/*
 * Checks that a line's parts agree with each other, and turns its unit into stored text and back.
 */
#include "history/line_details.h"

#include <cmath>

bool LineDetails::WellFormed() const {
  if (!std::isfinite(protein) || !added.Valid() || food < 0 || food > kLastFoodCode) {
    return false;
  }
  if (IsOwnFood()) {
    return !amount && unit == LineUnit::None && name.size() <= kMostNameBytes;
  }
  return amount && std::isfinite(*amount) && unit != LineUnit::None && name.empty();
}

std::string_view LineDetails::UnitText(LineUnit unit) {
  switch (unit) {
    case LineUnit::Grams:
      return "g";
    case LineUnit::Millilitres:
      return "ml";
    case LineUnit::None:
      break;
  }
  return "";
}

// Searches through UnitText, so the two directions cannot drift apart. Empty text gives None,
// while an unknown unit such as "kg" gives nothing.
std::optional<LineUnit> LineDetails::UnitFromText(std::string_view text) {
  for (LineUnit unit : {LineUnit::None, LineUnit::Grams, LineUnit::Millilitres}) {
    if (UnitText(unit) == text) {
      return unit;
    }
  }
  return std::nullopt;
}

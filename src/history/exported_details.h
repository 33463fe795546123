// ExportedDetails: a line's details as the export writes them beside its protein: the food (a
// catalogue food's English name, or the own food's name), the amount, its unit ("g" or "ml";
// none for an own food) and the local time the line was added. A line without details has
// none of them. Read back, they are checked against each other and against the catalogue's
// names, and make the line's details again with its protein.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "history/line_details.h"

class ExportedDetails {
 public:
  // The catalogue's English food names, by code - 1.
  using FoodNames = std::span<const std::string>;

  std::optional<std::string> food;
  std::optional<float> amount;
  std::optional<std::string> unit;
  std::optional<std::string> added;

  static ExportedDetails Of(const std::optional<LineDetails>& details, FoodNames names);
  bool Any() const { return food || amount || unit || added; }
  // The details the fields give with the line's protein; nothing when there are none, and
  // nothing with *why set when they do not make a line's details.
  std::optional<LineDetails> Details(std::optional<float> protein, FoodNames names,
                                     std::string* why) const;
};

/*
 * Turns a line's details into the export's separate fields and back. Of names a catalogue food
 * from its code, and Details looks that name up to regain the code, so both need the same names in
 * the same order. Details stops at the first fault and puts the reason in *why.
 */
#include "history/exported_details.h"

#include <algorithm>

ExportedDetails ExportedDetails::Of(const std::optional<LineDetails>& details, FoodNames names) {
  ExportedDetails fields;
  if (!details) {
    return fields;
  }
  if (details->IsOwnFood()) {
    fields.food = details->name;
  } else {
    // Codes count from 1, so code 3 takes names[2]. A code past the list is written as its digits,
    // which Details refuses unless a name matches them.
    const auto index = static_cast<std::size_t>(details->food - 1);
    fields.food = index < names.size() ? names[index] : std::to_string(details->food);
    fields.amount = details->amount;
    fields.unit = std::string(LineDetails::UnitText(details->unit));
  }
  fields.added = details->added.ToIso();
  return fields;
}

std::optional<LineDetails> ExportedDetails::Details(std::optional<float> protein, FoodNames names,
                                                    std::string* why) const {
  // A line with at most its protein leaves *why untouched, which is how callers tell it from a
  // fault.
  if (!Any()) {
    return std::nullopt;
  }
  const auto fail = [why](std::string text) {
    *why = std::move(text);
    return std::nullopt;
  };
  if (!food || !added) {
    return fail("a line's details need its food and the time it was added");
  }
  if (!protein) {
    return fail("a line's details need its protein");
  }
  LineDetails details;
  details.protein = *protein;
  const std::optional<LocalDateTime> time = LocalDateTime::FromIso(*added);
  if (!time) {
    return fail("'" + *added + "' is not a time YYYY-MM-DDTHH:MM:SS");
  }
  details.added = *time;
  const std::optional<LineUnit> lineUnit = LineDetails::UnitFromText(unit.value_or(""));
  if (!lineUnit) {
    return fail("'" + *unit + "' is not a unit (g, ml, or none for an own food)");
  }
  details.unit = *lineUnit;
  if (details.unit == LineUnit::None) {
    if (amount) {
      return fail("an own food's line has no amount");
    }
    details.name = *food;
  } else {
    const auto known = std::find(names.begin(), names.end(), *food);
    if (known == names.end()) {
      return fail("'" + *food + "' is not a food of the catalogue");
    }
    if (!amount) {
      return fail("a catalogue food's line needs its amount");
    }
    // The first match counts, so equal names give the lowest code.
    details.food = static_cast<int>(known - names.begin()) + 1;
    details.amount = amount;
  }
  if (!details.WellFormed()) {
    return fail("the line's details do not agree with each other");
  }
  return details;
}

// ExportReader: reads back what the export writes, CSV or JSON, into its days (past days and
// today, told apart by a clear time). Nothing is taken on trust: every field is checked, and
// the first fault ends the reading with one message naming its line and column ("line 4,
// column 5 (day_total): ..."). Columns or keys that a later export adds are read where they
// are known and passed over where they are not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/export_day.h"
#include "history/exported_details.h"

class ExportReader {
 public:
  // The largest export read.
  static constexpr std::size_t kMaxBytes = std::size_t{128} << 20;

  struct Result {
    std::vector<ExportDay> days;  // in the file's order
    std::optional<std::string> error;
  };

  // `names` are the catalogue's English food names, by code - 1, which the lines' details
  // name their foods by.
  static Result Csv(std::string_view text, ExportedDetails::FoodNames names = {});
  static Result Json(std::string_view text, ExportedDetails::FoodNames names = {});

  // "line L, column C" of a byte offset into `text` (both from 1; columns count characters).
  static std::string Place(std::string_view text, std::size_t offset);
  // A number as the export writes it: the shortest decimal text, or NaN and infinities as
  // words. Nothing for anything else, or a value beyond the 32-bit range.
  static std::optional<float> Number(std::string_view text);
};

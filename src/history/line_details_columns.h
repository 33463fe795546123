// LineDetailsColumns: how a line's details sit in the columns of a table row, the same in
// today's table and in the archive's. A catalogue food is its code with its amount and unit
// ("g" or "ml") and no name; an own food is code 0 with its name and neither; the protein is
// a 32-bit float and the time added local ISO 8601 text. Values are bound as parameters only.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

#include "history/line_details.h"

class LineDetailsColumns {
 public:
  // The columns as a CREATE TABLE lists them, and their names in the same order.
  static constexpr const char* kColumns =
      "food INTEGER NOT NULL, name TEXT, amount REAL, unit TEXT, protein REAL NOT NULL, "
      "added TEXT NOT NULL";
  static constexpr const char* kNames = "food, name, amount, unit, protein, added";
  static constexpr int kCount = 6;
  // The names, each after `prefix` ("d." for a table so named in a join).
  static std::string Names(std::string_view prefix);

  // Binds the details to the parameters `first` to `first` + kCount - 1. `added` must live
  // until the statement has run (the text is bound without a copy).
  static void Bind(sqlite3_stmt* statement, int first, const LineDetails& details,
                   const std::string& added);
  // The details in the columns `first` to `first` + kCount - 1 of the current row; none when
  // they are damaged (a value of the wrong kind, out of range, or parts that disagree).
  static std::optional<LineDetails> Read(sqlite3_stmt* statement, int first);
  // A stored real as a 32-bit float: none for NULL, for text, or for a value no float holds.
  static std::optional<float> StoredFloat(sqlite3_stmt* statement, int column);
};

// SqliteRows: statements that write many rows at once. A statement costs SQLite more of its
// own work than a row it writes, so a long run of rows goes kAtOnce rows to a statement.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class SqliteRows {
 public:
  static constexpr std::size_t kAtOnce = 128;

  // `head` (up to VALUES), then `row` (such as "(?, ?)") kAtOnce times, then `tail`.
  static std::string Statement(std::string_view head, std::string_view row,
                               std::string_view tail = {});
};

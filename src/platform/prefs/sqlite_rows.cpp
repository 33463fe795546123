/*
 * Joins head, kAtOnce copies of row with commas between them, and an optional tail into one SQL
 * text.
 */
#include "platform/prefs/sqlite_rows.h"

std::string SqliteRows::Statement(std::string_view head, std::string_view row,
                                  std::string_view tail) {
  std::string sql(head);
  for (std::size_t i = 0; i < kAtOnce; ++i) {
    sql += i == 0 ? " " : ", ";
    sql += row;
  }
  if (!tail.empty()) {
    sql += " ";
    sql += tail;
  }
  return sql;
}

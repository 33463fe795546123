/*
 * Moves a line's details between LineDetails and six neighbouring columns of an SQLite row. Bind
 * and Read count from the first column with the same offsets, in the order of kNames, so a change
 * to that order has to be made in all of them. Read checks the stored types first and WellFormed
 * last, and gives nothing rather than a partly read line.
 */
#include "history/line_details_columns.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/prefs/sqlite_statement.h"

std::optional<float> LineDetailsColumns::StoredFloat(sqlite3_stmt* statement, int column) {
  const int type = sqlite3_column_type(statement, column);
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
    return std::nullopt;
  }
  const double value = sqlite3_column_double(statement, column);
  // Tested before the cast, since converting a double beyond the range of float is undefined.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

// Names("d.") gives "d.food, d.name" and so on, with no comma after the last.
std::string LineDetailsColumns::Names(std::string_view prefix) {
  std::string names;
  std::string_view rest = kNames;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(", ");
    names += std::string(prefix) + std::string(rest.substr(0, comma));
    // The last name has no comma after it; without the npos test, comma + 2 would wrap to 1 and
    // the loop would go on with "dded".
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    names += rest.empty() ? "" : ", ";
  }
  return names;
}

// SQLite numbers parameters from 1 but result columns from 0, so `first` differs between Bind and
// Read. An own food's name is bound without a copy too, so `details` must also stay unchanged
// until the statement has run.
void LineDetailsColumns::Bind(sqlite3_stmt* statement, int first, const LineDetails& details,
                              const std::string& added) {
  sqlite3_bind_int(statement, first, details.food);
  if (details.IsOwnFood()) {
    sqlite3_bind_text(statement, first + 1, details.name.data(),
                      static_cast<int>(details.name.size()), SQLITE_STATIC);
  } else {
    sqlite3_bind_null(statement, first + 1);
  }
  if (details.amount) {
    sqlite3_bind_double(statement, first + 2, static_cast<double>(*details.amount));
  } else {
    sqlite3_bind_null(statement, first + 2);
  }
  const std::string_view unit = LineDetails::UnitText(details.unit);
  if (unit.empty()) {
    sqlite3_bind_null(statement, first + 3);
  } else {
    sqlite3_bind_text(statement, first + 3, unit.data(), static_cast<int>(unit.size()),
                      SQLITE_STATIC);
  }
  sqlite3_bind_double(statement, first + 4, static_cast<double>(details.protein));
  sqlite3_bind_text(statement, first + 5, added.data(), static_cast<int>(added.size()),
                    SQLITE_STATIC);
}

std::optional<LineDetails> LineDetailsColumns::Read(sqlite3_stmt* statement, int first) {
  if (sqlite3_column_type(statement, first) != SQLITE_INTEGER) {
    return std::nullopt;
  }
  const sqlite3_int64 food = sqlite3_column_int64(statement, first);
  // Checked while still 64 bits wide: 4294967297 cut to an int could pass as code 1.
  if (food < 0 || food > LineDetails::kLastFoodCode) {
    return std::nullopt;
  }
  LineDetails details;
  details.food = static_cast<int>(food);
  const int nameType = sqlite3_column_type(statement, first + 1);
  if (nameType == SQLITE_TEXT) {
    details.name = std::string(SqliteStatement::ColumnView(statement, first + 1));
  } else if (nameType != SQLITE_NULL || details.IsOwnFood()) {
    return std::nullopt;
  }
  const bool hasAmount = sqlite3_column_type(statement, first + 2) != SQLITE_NULL;
  if (hasAmount) {
    details.amount = StoredFloat(statement, first + 2);
    if (!details.amount) {
      return std::nullopt;
    }
  }
  const int unitType = sqlite3_column_type(statement, first + 3);
  if (unitType != SQLITE_NULL) {
    const std::optional<LineUnit> unit =
        unitType == SQLITE_TEXT
            ? LineDetails::UnitFromText(SqliteStatement::ColumnView(statement, first + 3))
            : std::nullopt;
    // No unit is stored as NULL, so an empty text, which UnitFromText reads as None, counts as
    // damage.
    if (!unit || *unit == LineUnit::None) {
      return std::nullopt;
    }
    details.unit = *unit;
  }
  const std::optional<float> protein = StoredFloat(statement, first + 4);
  const std::optional<LocalDateTime> added =
      sqlite3_column_type(statement, first + 5) == SQLITE_TEXT
          ? LocalDateTime::FromIso(SqliteStatement::ColumnView(statement, first + 5))
          : std::nullopt;
  if (!protein || !added) {
    return std::nullopt;
  }
  details.protein = *protein;
  details.added = *added;
  // Catches columns that are each readable but disagree, such as an amount without a unit.
  if (!details.WellFormed()) {
    return std::nullopt;
  }
  return details;
}

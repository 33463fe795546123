/*
 * Reads typed preference values back out of SQLite rows and narrows stored numbers to floats. The
 * column's storage class alone picks the type, and a refused value leaves the output untouched.
 */
#include "platform/prefs/stored_value.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

bool DecodeStoredValue(sqlite3_stmt* statement, int column, PrefValue* out) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(statement, column);
      // SQLite integers are 64-bit, so 2147483648 is refused here rather than wrapped by the cast.
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return false;
      }
      out->emplace<int>(static_cast<int>(value));
      return true;
    }
    case SQLITE_FLOAT:
      out->emplace<float>(static_cast<float>(sqlite3_column_double(statement, column)));
      return true;
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // Asked for after the text, so it is the length of the UTF-8 form; passing it keeps embedded
      // NULs.
      const int length = sqlite3_column_bytes(statement, column);
      out->emplace<std::string>(text ? std::string(text, static_cast<std::size_t>(length))
                                     : std::string());
      return true;
    }
    case SQLITE_BLOB: {
      std::uint32_t bits;
      if (sqlite3_column_bytes(statement, column) != sizeof bits) {
        return false;
      }
      std::memcpy(&bits, sqlite3_column_blob(statement, column), sizeof bits);
      out->emplace<float>(std::bit_cast<float>(bits));
      return true;
    }
    default:
      return false;
  }
}

std::optional<float> FiniteFloat(double stored) {
  // Tested before the cast, which is undefined beyond the float range: 1e39 yields nothing.
  if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(stored);
}

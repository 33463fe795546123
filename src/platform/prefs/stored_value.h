// How the store keeps a typed value in its table, shared by everything that reads the file.
// A NaN cannot be stored as REAL (SQLite turns it into NULL), so it goes as its 4 raw bytes.
#pragma once

#include <sqlite3.h>

#include <optional>

#include "platform/prefs/preference_store.h"

// The value in `column` of the current row; false for a kind this store never writes.
bool DecodeStoredValue(sqlite3_stmt* statement, int column, PrefValue* out);

// A stored number as a finite 32-bit float, as the app writes a line's protein; nothing for one
// that is not finite or lies beyond the float range, which the app never writes.
std::optional<float> FiniteFloat(double stored);

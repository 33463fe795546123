/*
 * Packs runs of texts into blob rows and unpacks them again. Each text follows its length plus
 * one, so 0 can stand for a key without a text and 1 for an empty text; Put and Take encode and
 * decode that number. Read counts up from index 0 and accepts a row only if it starts where the
 * one before ended, which exposes a gap. Write replaces everything from a given index on, in two
 * steps that need the caller's transaction to hold together.
 */
#include "platform/prefs/series_texts.h"

#include <cstdint>
#include <optional>

#include "platform/prefs/sqlite_statement.h"

namespace {

constexpr const char* kSelect =
    "SELECT first, texts FROM series_texts WHERE stem = ?1 ORDER BY first";
constexpr const char* kDelete = "DELETE FROM series_texts WHERE stem = ?1 AND first >= ?2";
constexpr const char* kInsert = "INSERT INTO series_texts(stem, first, texts) VALUES(?1, ?2, ?3)";

// Seven bits go into each byte, lowest first, and the high bit says that more follow: 300 becomes
// 0xAC 0x02. The loop runs at least once, so 0 still takes a byte.
void Put(std::string& out, std::uint64_t number) {
  do {
    const auto low = static_cast<unsigned char>(number & 0x7F);
    number >>= 7;
    out.push_back(static_cast<char>(number != 0 ? (low | 0x80) : low));
  } while (number != 0);
}

// The number at `at`, moving past it; nothing when the bytes end first or it is too long.
std::optional<std::uint64_t> Take(const unsigned char* bytes, std::size_t size, std::size_t& at) {
  std::uint64_t number = 0;
  // Shifts run from 0 to 63, so at most ten bytes are taken.
  for (int shift = 0; shift < 64 && at < size; shift += 7) {
    const unsigned char byte = bytes[at++];
    number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) {
      return number;
    }
  }
  return std::nullopt;
}

bool Stopped(sqlite3* db, std::string* error) {
  *error = sqlite3_errmsg(db);
  return false;
}

}  // namespace

bool SeriesTexts::Read(sqlite3* db, std::string_view stem, std::size_t count,
                       std::vector<std::string>& texts, std::vector<bool>& held,
                       std::string* error) {
  SqliteStatement select;
  int code;
  if (!select.Prepare(db, kSelect, &code)) {
    return Stopped(db, error);
  }
  sqlite3_bind_text(select.Get(), 1, stem.data(), static_cast<int>(stem.size()), SQLITE_STATIC);
  std::size_t next = 0;
  // The count is tested before the step, so no row is fetched once enough texts are in; `code`
  // then still says SQLITE_ROW, which is why the check after the loop looks at `next` first.
  while (next < count && (code = select.Step()) == SQLITE_ROW) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(select.Get(), 1));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 1));
    if (sqlite3_column_type(select.Get(), 0) != SQLITE_INTEGER ||
        sqlite3_column_int64(select.Get(), 0) != static_cast<sqlite3_int64>(next) ||
        bytes == nullptr || size == 0) {
      *error =
          "the kept texts of " + std::string(stem) + " do not follow on at " + std::to_string(next);
      return false;
    }
    std::size_t at = 0;
    while (at < size && next < count) {
      const std::optional<std::uint64_t> length = Take(bytes, size, at);
      // The 0 is ruled out first because 0 - 1 would wrap. Comparing with the bytes left, instead
      // of adding to `at`, keeps a huge length from overflowing.
      if (!length || (*length > 0 && *length - 1 > size - at)) {
        *error =
            "the kept text " + std::to_string(next) + " of " + std::string(stem) + " is cut short";
        return false;
      }
      // A 0 only moves on to the next index, so the caller must pass in entries that are already
      // empty and not held.
      if (*length > 0) {
        texts[next].assign(reinterpret_cast<const char*>(bytes) + at, *length - 1);
        held[next] = true;
        at += *length - 1;
      }
      ++next;
    }
  }
  if (next < count && code != SQLITE_DONE) {
    return Stopped(db, error);
  }
  // Rows that simply end early give false with *error untouched, which tells a short series from a
  // broken one.
  return next >= count;
}

bool SeriesTexts::Write(sqlite3* db, std::string_view stem, std::size_t first,
                        const std::vector<std::string>& texts, const std::vector<bool>& held,
                        std::string* error) {
  SqliteStatement remove;
  SqliteStatement insert;
  int code;
  if (!remove.Prepare(db, kDelete, &code) || !insert.Prepare(db, kInsert, &code)) {
    return Stopped(db, error);
  }
  // SQLITE_STATIC makes no copy, so `stem` must stay in place until the last step.
  sqlite3_bind_text(remove.Get(), 1, stem.data(), static_cast<int>(stem.size()), SQLITE_STATIC);
  sqlite3_bind_int64(remove.Get(), 2, static_cast<sqlite3_int64>(first));
  if (remove.Step() != SQLITE_DONE) {
    return Stopped(db, error);
  }
  std::string row;
  // With `first` 1024 and 2500 texts, the rows start at 1024, 2048 and 3072, the last holding 452.
  // Without texts, only the deletion happens.
  for (std::size_t from = 0; from < texts.size(); from += kPerRow) {
    row.clear();
    for (std::size_t i = from; i < texts.size() && i < from + kPerRow; ++i) {
      Put(row, held[i] ? texts[i].size() + 1 : 0);
      if (held[i]) {
        row += texts[i];
      }
    }
    sqlite3_bind_text(insert.Get(), 1, stem.data(), static_cast<int>(stem.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert.Get(), 2, static_cast<sqlite3_int64>(first + from));
    // The blob is bound without a copy too: `row` may change only after the step, as it does at
    // the top of the next round.
    sqlite3_bind_blob(insert.Get(), 3, row.data(), static_cast<int>(row.size()), SQLITE_STATIC);
    if (insert.Step() != SQLITE_DONE) {
      return Stopped(db, error);
    }
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    insert.Reset();
  }
  return true;
}

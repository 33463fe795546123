/*
 * Opens a store from disk or from memory, and both ways end in Checked, which starts the read
 * transaction, looks for damage and requires the prefs table. The readers then share that one
 * connection and its transaction until the destructor rolls it back. Single keys go through Find
 * and its cached statement, while the two series readers prepare their own and take the index from
 * the key text. Serialize copies the same committed state out as bytes.
 */
#include "history/store_snapshot.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/stored_value.h"

namespace {

// The index a key of the series `prefix` is written with (its digits, without leading zeros),
// or nothing for a key that only looks like one.
std::optional<long long> IndexAfter(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix)) {
    return std::nullopt;
  }
  const std::string_view digits = key.substr(prefix.size());
  // Eighteen digits at most stay below the long long limit, so stoll cannot overflow. With the
  // prefix "p", "p0" gives 0 and "p12" gives 12, while "p", "p012" and "p1x" give nothing.
  if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits[0] == '0') ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::stoll(std::string(digits));
}

}  // namespace

std::unique_ptr<StoreSnapshot> StoreSnapshot::Open(const std::filesystem::path& file,
                                                   std::string* error) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    *error = "there is no diary store at " + file.string();
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = file.string() + " is not a regular file";
    return nullptr;
  }
  std::unique_ptr<StoreSnapshot> snapshot(new StoreSnapshot());
  // The connection goes straight into the snapshot, so after a failed open Failure can still ask
  // it for the reason and the destructor closes it.
  const int code = sqlite3_open_v2(file.c_str(), &snapshot->db_, SQLITE_OPEN_READONLY, nullptr);
  if (code != SQLITE_OK) {
    *error = snapshot->Failure(file.string(), "opening");
    return nullptr;
  }
  // Waits up to two seconds for a lock held by a writer before a read fails as busy.
  sqlite3_busy_timeout(snapshot->db_, 2000);
  return Checked(std::move(snapshot), file.string(), error);
}

std::unique_ptr<StoreSnapshot> StoreSnapshot::OpenImage(std::span<unsigned char> image,
                                                        const std::string& name,
                                                        std::string* error) {
  std::unique_ptr<StoreSnapshot> snapshot(new StoreSnapshot());
  if (sqlite3_open_v2(":memory:", &snapshot->db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    *error = snapshot->Failure(name, "opening");
    return nullptr;
  }
  // Read in place: the bytes are the caller's and stay as they are.
  const auto size = static_cast<sqlite3_int64>(image.size());
  // Without SQLITE_DESERIALIZE_FREEONCLOSE the buffer stays the caller's, who must keep it alive
  // as long as the snapshot.
  if (sqlite3_deserialize(snapshot->db_, "main", image.data(), size, size,
                          SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    *error = snapshot->Failure(name, "reading");
    return nullptr;
  }
  return Checked(std::move(snapshot), name, error);
}

std::unique_ptr<StoreSnapshot> StoreSnapshot::Checked(std::unique_ptr<StoreSnapshot> snapshot,
                                                      const std::string& name, std::string* error) {
  // One read transaction for every read below: one committed state of the file.
  if (sqlite3_exec(snapshot->db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = snapshot->Failure(name, "starting to read");
    return nullptr;
  }
  // BEGIN alone takes no lock; this check makes the first read and so fixes the state all later
  // reads see.
  SqliteStatement check;
  int status;
  if (!check.Prepare(snapshot->db_, "PRAGMA quick_check", &status)) {
    *error = snapshot->Failure(name, "checking");
    return nullptr;
  }
  std::string verdict;
  int rows = 0;
  // A sound file gives the single row "ok", a damaged one a row for each problem found; the first
  // row is kept for the message.
  while ((status = check.Step()) == SQLITE_ROW) {
    if (rows++ == 0) {
      verdict = check.ColumnText(0);
    }
  }
  if (status != SQLITE_DONE) {
    *error = snapshot->Failure(name, "checking");
    return nullptr;
  }
  if (rows != 1 || verdict != "ok") {
    *error = "the diary store " + name + " is damaged: " + verdict;
    return nullptr;
  }
  if (!snapshot->HasTable("prefs")) {
    *error = name + " is not a diary store";
    return nullptr;
  }
  return snapshot;
}

// SQLite keeps only the latest error of a connection, so this must run before another call on it.
std::string StoreSnapshot::Failure(const std::string& name, const std::string& step) const {
  return "cannot read the diary store " + name + " (" + step +
         (db_ ? std::string(": ") + sqlite3_errmsg(db_) : "") + ")";
}

StoreSnapshot::Image StoreSnapshot::Serialize(std::string* error) const {
  sqlite3_int64 size = 0;
  Image image;
  // Reads through the open transaction, so changes still in the write-ahead log are included;
  // SQLite allocates the bytes and Image frees them with sqlite3_free.
  image.bytes.reset(sqlite3_serialize(db_, "main", &size, 0));
  if (!image.bytes) {
    *error = std::string("cannot copy the diary store: ") + sqlite3_errmsg(db_);
    return image;
  }
  image.size = static_cast<std::size_t>(size);
  // The copy stands alone: a file with no write-ahead log beside it, in the journal mode
  // any reader opens at once (the app's store puts it back in WAL when it opens the file).
  if (image.size > 19 && image.bytes[18] == 2 && image.bytes[19] == 2) {
    // SQLite cannot use an in-memory image marked as WAL, so OpenImage depends on this change too.
    image.bytes[18] = image.bytes[19] = 1;
  }
  return image;
}

StoreSnapshot::~StoreSnapshot() {
  // A connection with a live statement refuses to close, and this member would otherwise outlive
  // the destructor's body.
  select_ = SqliteStatement();
  if (db_) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
}

bool StoreSnapshot::HasTable(const std::string& name) const {
  SqliteStatement find;
  int code;
  if (!find.Prepare(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", &code)) {
    return false;
  }
  sqlite3_bind_text(find.Get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  return find.Step() == SQLITE_ROW;
}

// Int, Float and Text all come through here. The statement is shared, so these const readers must
// not run at once on two threads.
std::optional<PrefValue> StoreSnapshot::Find(const std::string& key) const {
  int code;
  if (!select_.Get() && !select_.Prepare(db_, "SELECT value FROM prefs WHERE key = ?1", &code)) {
    return std::nullopt;
  }
  sqlite3_stmt* select = select_.Get();
  sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<PrefValue> found;
  if (PrefValue value; select_.Step() == SQLITE_ROW && DecodeStoredValue(select, 0, &value)) {
    found = std::move(value);
  }
  // A statement must be reset before it can be bound again; the bound key is also only borrowed
  // from this call's argument.
  select_.Reset();
  return found;
}

int StoreSnapshot::Int(const std::string& key) const {
  const auto value = Find(key);
  const int* number = value ? std::get_if<int>(&*value) : nullptr;
  return number ? *number : 0;
}

float StoreSnapshot::Float(const std::string& key) const {
  const auto value = Find(key);
  const float* number = value ? std::get_if<float>(&*value) : nullptr;
  return number ? *number : 0;
}

std::string StoreSnapshot::Text(const std::string& key) const {
  const auto value = Find(key);
  const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? *text : std::string();
}

// With the prefix "p", first 2 and end 5, stored texts p10, p2 and p4 give 2 and 4. The test on
// substr makes SQLite go over the whole table, unlike the key range in TextSeries.
std::vector<std::pair<long long, std::string>> StoreSnapshot::TextsFrom(const std::string& prefix,
                                                                        long long first,
                                                                        long long end) const {
  std::vector<std::pair<long long, std::string>> found;
  if (first >= end) {
    return found;
  }
  SqliteStatement select;
  int code;
  // Only keys that are the prefix and digits; the index is read from the digits.
  if (!select.Prepare(db_,
                      "SELECT substr(key, length(?1) + 1), value FROM prefs "
                      "WHERE substr(key, 1, length(?1)) = ?1 AND length(key) > length(?1) "
                      "AND substr(key, length(?1) + 1) NOT GLOB '*[^0-9]*'",
                      &code)) {
    return found;
  }
  sqlite3_bind_text(select.Get(), 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
  while (select.Step() == SQLITE_ROW) {
    // Written as the diary writes an index: no leading zeros, within the range.
    const std::optional<long long> read = IndexAfter(prefix + select.ColumnText(0), prefix);
    if (!read) {
      continue;
    }
    const long long index = *read;
    PrefValue value;
    if (index >= first && index < end && DecodeStoredValue(select.Get(), 1, &value) &&
        std::holds_alternative<std::string>(value)) {
      found.emplace_back(index, std::get<std::string>(value));
    }
  }
  // Rows need not come in number order: as text, "p10" sorts before "p2".
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> StoreSnapshot::TextSeries(const std::string& prefix,
                                                   std::size_t count) const {
  std::vector<std::string> texts(count);
  if (count == 0 || prefix.empty()) {
    return texts;
  }
  // Every key from the prefix up to the prefix's next string, in the table's own order.
  std::string past = prefix;
  // For "p" the bound is "q", so the range holds p0, p10 and also px, which IndexAfter turns down.
  past.back() = static_cast<char>(static_cast<unsigned char>(past.back()) + 1);
  SqliteStatement select;
  int code;
  if (!select.Prepare(db_, "SELECT key, value FROM prefs WHERE key >= ?1 AND key < ?2", &code)) {
    return texts;
  }
  sqlite3_bind_text(select.Get(), 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
  sqlite3_bind_text(select.Get(), 2, past.data(), static_cast<int>(past.size()), SQLITE_STATIC);
  while (select.Step() == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
    const std::string_view name(key ? key : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 0)));
    const std::optional<long long> index = IndexAfter(name, prefix);
    // An index is never negative, so the cast keeps its value; a count of 3 takes 0 to 2.
    if (index && static_cast<unsigned long long>(*index) < count &&
        sqlite3_column_type(select.Get(), 1) == SQLITE_TEXT) {
      texts[static_cast<std::size_t>(*index)] = select.ColumnText(1);
    }
  }
  return texts;
}

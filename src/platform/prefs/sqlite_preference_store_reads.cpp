// Reading the keys: all of them into the cache when the store opens, and the declared key
// series, left on disk, a key or a whole series at a time when first asked for.
#include "platform/prefs/sqlite_preference_store.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/prefs/series_texts.h"
#include "platform/prefs/stored_value.h"

namespace {

constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kSelectOne = "SELECT value FROM prefs WHERE key = ?1";
// The keys of a series: those from its stem up to the stem's next string, in key order, which
// the table's primary key gives at no cost.
constexpr const char* kSelectSeries =
    "SELECT key, value FROM prefs WHERE key >= ?1 AND key < ?2 ORDER BY key";
// The same passing over, inside SQLite, the keys longer than the longest one asked for (?3):
// with many more keys stored than are read, most are such keys, and the key order puts them
// among the ones read ("ListItems100000" right after "ListItems10000").
constexpr const char* kSelectSeriesUpTo =
    "SELECT key, value FROM prefs WHERE key >= ?1 AND key < ?2 AND length(key) <= ?3 "
    "ORDER BY key";

// The first string after every string that starts with `stem`.
std::string PastSeries(std::string_view stem) {
  std::string end(stem);
  while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) {
    end.pop_back();
  }
  if (!end.empty()) {
    end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  }
  return end;
}

// The keys outside the series, as the ranges between them, each of which the primary key
// seeks to: a long series costs nothing to pass over. `bounds` gets the statement's parameters.
std::string OutsideSeries(const std::vector<std::string>& stems, std::vector<std::string>& bounds) {
  // Each series as [stem, past it); an empty end runs to the last key.
  std::vector<std::pair<std::string, std::string>> series;
  for (const std::string& stem : stems) {
    series.emplace_back(stem, PastSeries(stem));
  }
  std::sort(series.begin(), series.end());
  const auto parameter = [&bounds](const std::string& value) {
    bounds.push_back(value);
    return "?" + std::to_string(bounds.size());
  };
  std::string sql = std::string(kSelectAll) + " WHERE ";
  std::string from;  // where the keys after the series so far start; empty: at the first key
  for (const auto& [start, end] : series) {
    if (start >= from) {
      sql += bounds.empty() ? "" : " OR ";
      sql += from.empty() ? "key < " + parameter(start)
                          : "(key >= " + parameter(from) + " AND key < " + parameter(start) + ")";
      from = end;
    } else if (end.empty() || end > from) {
      from = end;  // within the series before, and further
    }
    if (from.empty()) {
      return sql;  // this series runs to the last key
    }
  }
  return sql + " OR key >= " + parameter(from);
}

// The value is left on disk as it is; a later write of the key replaces it.
void SayUnknownKind(const std::filesystem::path& file, const std::string& key) {
  Log::Error("the preference store " + file.string() + " has a value of an unknown kind for " +
             "the key \"" + key + "\"; the key reads as missing");
}

void SayUnreadable(const std::filesystem::path& file, const std::string& key, sqlite3* db) {
  Log::Error("cannot read the key \"" + key + "\" from " + file.string() + ": " +
             sqlite3_errmsg(db));
}

}  // namespace

bool SqlitePreferenceStore::LoadAll(OpenFailure* failure, bool everything) {
  const bool skipSeries = !everything && !schema_.KeySeries().empty();
  std::vector<std::string> bounds;
  const std::string sql = skipSeries ? OutsideSeries(schema_.KeySeries(), bounds) : kSelectAll;
  SqliteStatement select;
  int code;
  if (!select.Prepare(db_.get(), sql.c_str(), &code)) {
    return Fail(failure, "reading the keys", code);
  }
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    sqlite3_bind_text(select.Get(), static_cast<int>(i + 1), bounds[i].data(),
                      static_cast<int>(bounds[i].size()), SQLITE_STATIC);
  }
  while ((code = select.Step()) == SQLITE_ROW) {
    std::string key = select.ColumnText(0);
    if (PrefValue value; DecodeStoredValue(select.Get(), 1, &value)) {
      cache_.Load(std::move(key), std::move(value));
    } else {
      SayUnknownKind(file_, key);
    }
  }
  if (code != SQLITE_DONE) {
    return Fail(failure, "reading the keys", code);
  }
  seriesOnDisk_ = skipSeries;
  return true;
}

bool SqlitePreferenceStore::IsSeries(std::string_view stem) const {
  for (const std::string& series : schema_.KeySeries()) {
    if (series == stem) {
      return true;
    }
  }
  return false;
}

bool SqlitePreferenceStore::ReadsOnDemand(std::string_view key) const {
  if (!seriesOnDisk_ || !db_) {
    return false;
  }
  for (const std::string& stem : schema_.KeySeries()) {
    if (key.starts_with(stem)) {
      return true;
    }
  }
  return false;
}

bool SqlitePreferenceStore::ReadKey(const std::string& key, std::optional<PrefValue>* value) const {
  int code = SQLITE_OK;
  if (!selectOne_.Get() && !selectOne_.Prepare(db_.get(), kSelectOne, &code)) {
    SayUnreadable(file_, key, db_.get());
    return false;
  }
  sqlite3_stmt* raw = selectOne_.Get();
  sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  code = selectOne_.Step();
  bool read = code == SQLITE_ROW || code == SQLITE_DONE;
  if (code == SQLITE_ROW) {
    if (PrefValue found; DecodeStoredValue(raw, 0, &found)) {
      *value = std::move(found);
    } else {
      SayUnknownKind(file_, key);
    }
  } else if (!read) {
    SayUnreadable(file_, key, db_.get());
  }
  selectOne_.Reset();
  return read;
}

std::vector<bool> SqlitePreferenceStore::ReadTexts(std::string_view stem, std::size_t count,
                                                   std::vector<std::string>& texts) const {
  if (!seriesOnDisk_ || !db_ || !IsSeries(stem)) {
    return CachedPreferenceStore::ReadTexts(stem, count, texts);
  }
  texts.assign(count, std::string());
  std::vector<bool> held(count, false);
  const StoreSchema::ReadSeries* kept = schema_.SeriesReadOf(stem);
  if (kept && SeriesTextsHold()) {
    std::string error;
    if (SeriesTexts::Read(db_.get(), stem, count, texts, held, &error)) {
      std::size_t& read =
          seriesTextsRead_[static_cast<std::size_t>(kept - &schema_.SeriesRead()[0])];
      read = std::max(read, count);
      OverlayCached(stem, texts, held);
      return held;
    }
    if (!error.empty()) {
      Log::Error("the texts kept of the keys " + std::string(stem) + "... in " + file_.string() +
                 " cannot be read (" + error + "); the keys are read instead");
    }
    // Kept again at the next clean close.
    seriesTextsKept_ = false;
    texts.assign(count, std::string());
    held.assign(count, false);
  }
  SqliteStatement select;
  int code;
  const std::string first(stem);
  const std::string past = PastSeries(stem);
  // A key of an index below `count` has at most as many digits as count - 1; SQLite counts
  // characters, which are never more than bytes, so no such key is passed over. The length
  // costs more than it saves unless keys past the last one asked for are stored, as a longer
  // list leaves them; its first key past them tells.
  const std::size_t longest = stem.size() + (count > 0 ? std::to_string(count - 1).size() : 0);
  std::optional<PrefValue> pastLast;
  const bool upTo = ReadKey(first + std::to_string(count), &pastLast) && pastLast;
  if (select.Prepare(db_.get(), upTo ? kSelectSeriesUpTo : kSelectSeries, &code)) {
    sqlite3_bind_text(select.Get(), 1, first.data(), static_cast<int>(first.size()), SQLITE_STATIC);
    sqlite3_bind_text(select.Get(), 2, past.data(), static_cast<int>(past.size()), SQLITE_STATIC);
    if (upTo) {
      sqlite3_bind_int64(select.Get(), 3, static_cast<sqlite3_int64>(longest));
    }
    while ((code = select.Step()) == SQLITE_ROW) {
      const std::optional<std::size_t> index = SeriesIndex(select.ColumnView(0), stem);
      if (index && *index < count && sqlite3_column_type(select.Get(), 1) == SQLITE_TEXT) {
        const std::string_view text = select.ColumnView(1);
        texts[*index].assign(text.data(), text.size());
        held[*index] = true;
      }
    }
  }
  if (code != SQLITE_DONE) {
    // Key by key instead, each read on its own; whatever cannot be read is said so.
    Log::Error("cannot read the keys " + first + "... from " + file_.string() +
               " at once: " + sqlite3_errmsg(db_.get()));
    return CachedPreferenceStore::ReadTexts(stem, count, texts);
  }
  OverlayCached(stem, texts, held);
  return held;
}

bool SqlitePreferenceStore::SeriesTextsHold() const {
  return seriesTextsKept_ && transactionsWritten_ == 0 && DataVersion() == dataVersion_;
}

std::int64_t SqlitePreferenceStore::DataVersion() const {
  SqliteStatement version;
  int code;
  if (!db_ || !version.Prepare(db_.get(), "PRAGMA data_version", &code) ||
      version.Step() != SQLITE_ROW) {
    return -1;
  }
  return sqlite3_column_int64(version.Get(), 0);
}

void SqlitePreferenceStore::Writing(const std::string& key) {
  const std::vector<StoreSchema::ReadSeries>& series = schema_.SeriesRead();
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (const std::optional<std::size_t> index = SeriesIndex(key, series[i].stem)) {
      seriesWrittenFrom_[i] = std::min(seriesWrittenFrom_[i], *index);
    }
  }
}

std::vector<bool> SqlitePreferenceStore::ReadRange(const std::string& stem, std::size_t from,
                                                   std::size_t to,
                                                   std::vector<std::string>& texts) const {
  // A few keys are looked up one by one; more are read with the whole series up to them.
  constexpr std::size_t kLookedUp = 4 * SeriesTexts::kPerRow;
  if (to - from > kLookedUp) {
    std::vector<bool> held = ReadTexts(stem, to, texts);
    texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(from));
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(from));
    return held;
  }
  texts.assign(to - from, std::string());
  std::vector<bool> held(to - from, false);
  for (std::size_t i = from; i < to; ++i) {
    std::optional<PrefValue> value;
    if (ReadKey(stem + std::to_string(i), &value) && value) {
      if (std::string* text = std::get_if<std::string>(&*value)) {
        texts[i - from] = std::move(*text);
        held[i - from] = true;
      }
    }
  }
  return held;
}

bool SqlitePreferenceStore::KeepSeriesTexts() {
  if (schema_.SeriesRead().empty() || !seriesOnDisk_) {
    return true;
  }
  // Changed since opening only by this store's own commits, whose first written keys are known.
  const bool ours = seriesTextsKept_ && DataVersion() == dataVersion_;
  if (ours && transactionsWritten_ == 0) {
    return true;
  }
  // From here on the series are read from their keys, as the commits left them.
  seriesTextsKept_ = false;
  sqlite3* db = db_.get();
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return false;
  }
  std::string error;
  bool written = true;
  const std::vector<StoreSchema::ReadSeries>& series = schema_.SeriesRead();
  for (std::size_t i = 0; i < series.size() && written; ++i) {
    const std::optional<PrefValue> stored = cache_.Find(series[i].countKey);
    const int* count = stored ? std::get_if<int>(&*stored) : nullptr;
    const std::size_t read =
        count && *count > 0 ? std::min(static_cast<std::size_t>(*count), series[i].mostRead) : 0;
    // The rows before the first one a write or the new count reaches stay as they are, when
    // they were read whole: every row but the last holds kPerRow texts.
    const std::size_t from = ours ? std::min({seriesWrittenFrom_[i], seriesTextsRead_[i], read}) /
                                        SeriesTexts::kPerRow * SeriesTexts::kPerRow
                                  : 0;
    std::vector<std::string> texts;
    const std::vector<bool> held = ReadRange(series[i].stem, from, read, texts);
    written = SeriesTexts::Write(db, series[i].stem, from, texts, held, &error);
  }
  if (!written || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

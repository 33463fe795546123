// Committing: the changed keys and every attached extension's pending rows in one
// transaction, or none of them.
#include "platform/prefs/sqlite_preference_store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/prefs/clean_close_mark.h"
#include "platform/prefs/sqlite_rows.h"

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // Only after a failed commit: a store dropped without committing meant to drop its changes.
  if (const std::size_t lost = PendingChanges(); lost > 0 && !lastError_.empty()) {
    Log::Error(std::to_string(lost) + (lost == 1 ? " change was" : " changes were") +
               " not saved to " + file_.string() + ": " + lastError_);
  }
  if (marksCleanClose_ && db_ && !inMemory_ && !waitingForSpace_ && lastError_.empty() &&
      !HasPendingWrites()) {
    CloseClean();
  }
}

void SqlitePreferenceStore::CloseClean() {
  const bool kept = KeepSeriesTexts();
  FinalizeStatements();
  // The close folds the journal into the file and deletes it; only then is the file all
  // there is. A statement of another part still open keeps it from closing now.
  sqlite3* db = db_.release();
  if (sqlite3_close(db) == SQLITE_OK) {
    if (kept) {
      CleanCloseMark::Write(file_);
    }
  } else {
    sqlite3_close_v2(db);
  }
}

bool SqlitePreferenceStore::Commit() {
  if (!HasPendingWrites()) {
    return true;
  }
  bool noSpace = false;
  bool written = false;
  if (db_ || Reconnect(&noSpace)) {
    written = WritePending();
    noSpace = !written && IsNoSpace(lastCode_);
  }
  if (!written) {
    SayFailed(noSpace);
    waitingForSpace_ = waitingForSpace_ || noSpace;
    return false;
  }
  if (waitingForSpace_) {
    waitingForSpace_ = false;
    Log::Info("there is space on the disk again; the settings are saved to " + file_.string());
  }
  if (FailingToSave()) {
    Log::Info("the settings are saved to " + file_.string() + " again");
  }
  failedInARow_ = 0;
  saidFailing_.clear();
  cache_.MarkClean();
  unread_ = {};
  if (seriesOnDisk_) {
    for (const std::string& stem : schema_.KeySeries()) {
      cache_.ForgetWithPrefix(stem);
    }
  }
  for (StoreExtension* extension : extensions_) {
    extension->Committed();
  }
  lastError_.clear();
  ++transactionsWritten_;
  return true;
}

void SqlitePreferenceStore::SayFailed(bool noSpace) {
  // A full disk is said once, not at every frame, until the changes are saved.
  if (noSpace) {
    if (!waitingForSpace_) {
      Log::Error("cannot save the settings to " + file_.string() + ": " + lastError_ +
                 "; the changes are kept for the next save");
    }
    return;
  }
  if (++failedInARow_ == 1) {
    Log::Error("cannot save the settings to " + file_.string() + ": " + lastError_ +
               "; the changes are kept for the next save");
    return;
  }
  // Failing again and again: said once, with what is not saved, and again only for a new
  // reason.
  if (saidFailing_ != lastError_) {
    saidFailing_ = lastError_;
    Log::Error("the settings still cannot be saved to " + file_.string() + " (" + lastError_ +
               "); not saved yet: " + PendingDescription() +
               "; all of it is lost if the app ends before a save works");
  }
}

std::string SqlitePreferenceStore::PendingDescription() const {
  constexpr std::size_t kNamed = 5;
  std::vector<std::string> keys;
  cache_.ForEachChange([&](const std::string& key, const PrefValue*) {
    keys.push_back(key);
    return true;
  });
  for (const TextRun& run : unread_) {
    for (std::size_t i = run.from; i < run.to; ++i) {
      keys.push_back(run.Key(i));
    }
  }
  const std::size_t named = std::min(keys.size(), kNamed);
  std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(named), keys.end());
  std::string text;
  if (!keys.empty()) {
    text = keys.size() == 1 ? "the key " : "the keys ";
    for (std::size_t i = 0; i < named; ++i) {
      text += (i > 0 ? ", " : "") + keys[i];
    }
    if (keys.size() > kNamed) {
      text += " and " + std::to_string(keys.size() - kNamed) + " more";
    }
  }
  for (const StoreExtension* extension : extensions_) {
    if (!extension->HasPendingWrites()) {
      continue;
    }
    const std::string rows = extension->PendingDescription();
    text += (text.empty() ? "" : "; ") + (rows.empty() ? std::string("rows of a table") : rows);
  }
  return text.empty() ? "nothing" : text;
}

bool SqlitePreferenceStore::WritePending() {
  ++commitsBegun_;
  const bool written = StepOnce(begin_) && (lastError_.empty() || MarkAfterFailure()) &&
                       cache_.ForEachChange([this](const std::string& key, const PrefValue* value) {
                         return WriteChange(key, value);
                       }) &&
                       WriteUnread() && WriteExtensions() && StepOnce(commit_);
  if (!written && sqlite3_get_autocommit(db_.get()) == 0) {
    rollback_.Step();
    rollback_.Reset();
  }
  return written;
}

namespace {

// Whether a number in [lo, hi) has a decimal text that starts with that of `prefix`.
bool Reaches(std::size_t prefix, std::size_t lo, std::size_t hi) {
  constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max() / 10;
  // The numbers with j more digits than the prefix are [prefix * 10^j, (prefix + 1) * 10^j).
  for (std::size_t first = prefix, past = prefix + 1; first < hi; first *= 10, past *= 10) {
    if (past > lo) {
      return true;
    }
    if (past > kMost) {
      break;
    }
  }
  return false;
}

// Calls `visit` for every number in [lo, hi) whose text starts with that of `prefix`, in the
// order of their texts; stops at the first false.
template <typename Visit>
bool VisitInTextOrder(std::size_t prefix, std::size_t lo, std::size_t hi, Visit& visit) {
  if (!Reaches(prefix, lo, hi)) {
    return true;
  }
  if (prefix >= lo && !visit(prefix)) {
    return false;
  }
  if (prefix > (hi - 1) / 10) {
    return true;  // every longer number is past the end
  }
  for (std::size_t digit = 0; digit < 10; ++digit) {
    if (!VisitInTextOrder(prefix * 10 + digit, lo, hi, visit)) {
      return false;
    }
  }
  return true;
}

// Every number in [lo, hi) in the order of their decimal texts, which is the order of their
// keys in the table ("1" before "10" before "2"), so the keys are written along the table.
template <typename Visit>
bool ForEachInTextOrder(std::size_t lo, std::size_t hi, Visit visit) {
  if (lo == 0 && hi > 0 && !visit(0)) {
    return false;
  }
  for (std::size_t digit = 1; digit < 10; ++digit) {
    if (!VisitInTextOrder(digit, lo, hi, visit)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool SqlitePreferenceStore::WriteUnread() {
  // Each run in key order, as the cache's changes are; a later run is written after an
  // earlier one, so of a key written twice the later text stays.
  std::vector<std::string> keys(SqliteRows::kAtOnce);
  std::vector<const std::string*> texts(SqliteRows::kAtOnce);
  std::size_t held = 0;
  const auto write = [&]() {
    int code = SQLITE_OK;
    if (held == SqliteRows::kAtOnce &&
        (upsertMany_.Get() ||
         upsertMany_.Prepare(db_.get(),
                             SqliteRows::Statement("INSERT INTO prefs(key, value) VALUES", "(?, ?)",
                                                   "ON CONFLICT(key) DO UPDATE SET value = "
                                                   "excluded.value")
                                 .c_str(),
                             &code))) {
      for (std::size_t i = 0; i < held; ++i) {
        sqlite3_bind_text(upsertMany_.Get(), static_cast<int>(2 * i + 1), keys[i].data(),
                          static_cast<int>(keys[i].size()), SQLITE_STATIC);
        sqlite3_bind_text(upsertMany_.Get(), static_cast<int>(2 * i + 2), texts[i]->data(),
                          static_cast<int>(texts[i]->size()), SQLITE_STATIC);
      }
      held = 0;
      return StepOnce(upsertMany_);
    }
    for (std::size_t i = 0; i < held; ++i) {
      sqlite3_bind_text(upsert_.Get(), 1, keys[i].data(), static_cast<int>(keys[i].size()),
                        SQLITE_STATIC);
      sqlite3_bind_text(upsert_.Get(), 2, texts[i]->data(), static_cast<int>(texts[i]->size()),
                        SQLITE_STATIC);
      if (!StepOnce(upsert_)) {
        return false;
      }
    }
    held = 0;
    return true;
  };
  for (const TextRun& run : unread_) {
    const bool written =
        ForEachInTextOrder(run.firstKey, run.firstKey + (run.to - run.from), [&](std::size_t key) {
          keys[held].assign(run.stem);
          keys[held] += std::to_string(key);
          texts[held] = &(*run.texts)[run.from + (key - run.firstKey)];
          return ++held < SqliteRows::kAtOnce || write();
        });
    if (!written || !write()) {
      return false;
    }
  }
  return true;
}

// A commit that failed may have left its frames whole in the write-ahead log, past what the
// log's index counts (a flush that failed after every frame was written); a crash would then
// bring them back. The next commit writes over them, as long as it writes a page: one that
// only sets values back to what the disk holds writes none, as SQLite skips writes that change
// nothing, so this one also moves the file header's user version on.
bool SqlitePreferenceStore::MarkAfterFailure() {
  SqliteStatement read;
  int code = SQLITE_OK;
  if (!read.Prepare(db_.get(), "PRAGMA user_version", &code) || read.Step() != SQLITE_ROW) {
    lastError_ = sqlite3_errmsg(db_.get());
    lastCode_ = sqlite3_extended_errcode(db_.get());
    return false;
  }
  const auto next =
      static_cast<std::uint32_t>(sqlite3_column_int(read.Get(), 0)) + std::uint32_t{1};
  const std::string mark =
      "PRAGMA user_version = " + std::to_string(static_cast<std::int32_t>(next));
  if (sqlite3_exec(db_.get(), mark.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_.get());
    lastCode_ = sqlite3_extended_errcode(db_.get());
    return false;
  }
  return true;
}

bool SqlitePreferenceStore::WriteChange(const std::string& key, const PrefValue* value) {
  SqliteStatement& statement = value != nullptr ? upsert_ : delete_;
  sqlite3_stmt* raw = statement.Get();
  sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value != nullptr) {
    if (const int* number = std::get_if<int>(value)) {
      sqlite3_bind_int(raw, 2, *number);
    } else if (const float* real = std::get_if<float>(value)) {
      if (std::isnan(*real)) {
        const auto bits = std::bit_cast<std::uint32_t>(*real);
        sqlite3_bind_blob(raw, 2, &bits, sizeof bits, SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_double(raw, 2, static_cast<double>(*real));
      }
    } else {
      const auto& text = std::get<std::string>(*value);
      sqlite3_bind_text(raw, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  return StepOnce(statement);
}

bool SqlitePreferenceStore::StepOnce(SqliteStatement& statement) {
  const int code = statement.Step();
  if (code != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_.get());
    lastCode_ = sqlite3_extended_errcode(db_.get());
  }
  statement.Reset();
  return code == SQLITE_DONE;
}

void SqlitePreferenceStore::Attach(StoreExtension* extension) {
  if (extension &&
      std::find(extensions_.begin(), extensions_.end(), extension) == extensions_.end()) {
    extensions_.push_back(extension);
  }
}

void SqlitePreferenceStore::Detach(StoreExtension* extension) {
  std::erase(extensions_, extension);
}

bool SqlitePreferenceStore::HasPendingWrites() const {
  return PendingChanges() != 0 ||
         std::any_of(extensions_.begin(), extensions_.end(),
                     [](const StoreExtension* extension) { return extension->HasPendingWrites(); });
}

bool SqlitePreferenceStore::WriteExtensions() {
  for (StoreExtension* extension : extensions_) {
    if (extension->HasPendingWrites() && !extension->WritePending(db_.get(), &lastError_)) {
      lastCode_ = sqlite3_extended_errcode(db_.get());
      return false;
    }
  }
  return true;
}

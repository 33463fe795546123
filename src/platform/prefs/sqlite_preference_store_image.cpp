// The store held in memory on the bytes of a store file, as the fuzzer opens it, and the
// bytes a file would hold.
#include "platform/prefs/sqlite_preference_store.h"

#include <cstring>

#include "platform/log/log.h"

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenImage(std::string_view bytes,
                                                                        const StoreSchema& schema) {
  std::unique_ptr<SqlitePreferenceStore> store = Blank("(in memory)", schema, nullptr);
  store->inMemory_ = true;
  OpenFailure failure;
  if (store->ConnectImage(bytes, &failure) && store->Check(&failure) && store->SetUp(&failure) &&
      store->LoadAll(&failure)) {
    return store;
  }
  Log::Error("the preference store image could not be read (" + failure.reason +
             "); the store starts empty");
  store->cache_ = PreferenceCache();
  OpenFailure fresh;
  if (store->ConnectImage({}, &fresh) && store->SetUp(&fresh)) {
    return store;
  }
  Log::Error("cannot create an empty preference store in memory: " + fresh.reason);
  return nullptr;
}

bool SqlitePreferenceStore::ConnectImage(std::string_view bytes, OpenFailure* failure) {
  Disconnect();
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);
  if (code != SQLITE_OK) {
    return Fail(failure, "opening", code);
  }
  sqlite3_extended_result_codes(raw, 1);
  if (bytes.empty()) {
    return true;
  }
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (copy == nullptr) {
    return Fail(failure, "copying the image", SQLITE_NOMEM);
  }
  std::memcpy(copy, bytes.data(), bytes.size());
  // A file in WAL mode whose journal is gone reads like one in rollback mode; memory has no
  // WAL, so the header says so.
  if (bytes.size() > 19 && copy[18] == 2 && copy[19] == 2) {
    copy[18] = copy[19] = 1;
  }
  const int loaded =
      sqlite3_deserialize(raw, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                          static_cast<sqlite3_int64>(bytes.size()),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
  if (loaded != SQLITE_OK) {
    return Fail(failure, "reading the image", loaded);
  }
  return true;
}

std::string SqlitePreferenceStore::Image() const {
  sqlite3_int64 size = 0;
  unsigned char* bytes = db_ ? sqlite3_serialize(db_.get(), "main", &size, 0) : nullptr;
  std::string image(reinterpret_cast<const char*>(bytes), bytes ? static_cast<size_t>(size) : 0);
  sqlite3_free(bytes);
  return image;
}

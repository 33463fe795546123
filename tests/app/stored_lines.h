// A data directory whose store holds a diary of `count` pork lines, as the app left it.
#pragma once

#include <filesystem>
#include <string>

#include "app/app_store_schema.h"
#include "platform/prefs/sqlite_preference_store.h"

inline void StorePorkLines(const std::filesystem::path& data, int count) {
  auto store = SqlitePreferenceStore::Open(data / "prefs.sqlite3", AppStoreSchema());
  for (int i = 0; i < count; ++i) {
    store->SetString("ListItems" + std::to_string(i), "150gr of Pork=40.5gr of proteins");
  }
  store->SetInt("Count", count);
  store->SetFloat("NumberOfProteins", 40.5f * static_cast<float>(count));
  store->Commit();
}

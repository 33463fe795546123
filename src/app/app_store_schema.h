// The schema of the app's store file: the store's own table and every table other parts of
// the app keep in it. Whatever opens the app's store must open it with this schema, or those
// tables read as objects the app did not create. It also names the key series that the store
// leaves in the file until they are read.
#pragma once

#include "platform/prefs/store_schema.h"

StoreSchema AppStoreSchema();

// The store's file in the data directory.
inline constexpr const char* kAppStoreFile = "prefs.sqlite3";

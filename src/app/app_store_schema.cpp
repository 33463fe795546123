#include "app/app_store_schema.h"

#include "history/archive_tables.h"

StoreSchema AppStoreSchema() {
  StoreSchema schema;
  ArchiveTables::Declare(schema);
  return schema;
}

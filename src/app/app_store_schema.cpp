#include "app/app_store_schema.h"

#include "diary/calculator.h"
#include "diary/food_memory.h"
#include "diary/line_protein_table.h"
#include "history/archive_tables.h"

StoreSchema AppStoreSchema() {
  StoreSchema schema;
  ArchiveTables::Declare(schema);
  // The diary's lines stay in the file until the diary reads them, in one query, into its list:
  // as many as its count says, up to the most it restores.
  schema.AddKeySeries(calculator::kLineKeyPrefix, calculator::kCountKey,
                      calculator::kMostRestoredLines);
  LineProteinTable::Declare(schema);
  FoodMemory::Declare(schema);
  return schema;
}

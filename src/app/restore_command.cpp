/*
 * Restores a backup in three steps: take the data folder, put the backup in place as its store,
 * and report the result as one line and an exit status.
 */
#include "app/restore_command.h"

#include <unistd.h>

#include <ostream>

#include "app/app_store_schema.h"
#include "app/locked_data_directory.h"
#include "history/store_restore.h"

int RunRestore(const CommandLine& line, std::ostream& out, std::ostream& errors) {
  const std::filesystem::path backup = line.input;
  std::string error;
  auto folder = LockedDataDirectory::Take(line.options.dataDirectory, backup, &error);
  // Without the folder nothing has been put in place, so there is nothing to undo.
  if (!folder) {
    errors << "protein-diary: cannot restore " << backup.string() << ": " << error << '\n';
    return 1;
  }
  const StoreRestore::Outcome outcome =
      StoreRestore::Put(backup, folder->Store(), AppStoreSchema());
  if (outcome.error) {
    // The folder's creation is undone only if no earlier store was set aside, since a folder with
    // such a store held data before this run.
    if (!outcome.aside) {
      folder->UndoCreation();
    }
    errors << "protein-diary: " << *outcome.error << '\n';
    return 1;
  }
  out << "restored " << backup.string() << " as " << folder->Store().string();
  if (outcome.aside) {
    out << "; the store it replaced is kept as " << outcome.aside->string();
  }
  out << '\n';
  return 0;
}

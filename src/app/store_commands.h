// The commands that read a data directory's store without opening the app: `export` writes
// today and every past day as CSV or JSON, `backup` writes a consistent copy of the store.
// Neither takes the app's lock or writes to the store, so both work while the app runs.
// Each returns the exit status: 0, or 1 after one error line on `errors`.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

int RunExport(const CommandLine& line, std::ostream& out, std::ostream& errors);
int RunBackup(const CommandLine& line, std::ostream& errors);

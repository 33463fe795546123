// `restore`: puts a backup back as a data directory's store, while no app runs on it. The
// store in use is kept aside as prefs.sqlite3.before-restore-YYYYMMDD-HHMMSS. Returns the
// exit status: 0, or 1 after one error line on `errors`, with the store as it was.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

int RunRestore(const CommandLine& line, std::ostream& out, std::ostream& errors);

// `import`: adds the past days of an export (CSV or JSON, a file or standard input) that the
// archive lacks, while no app runs on the data directory. The file is read and checked whole
// before the store is opened. Returns the exit status: 0, or 1 after one error line on
// `errors`, with nothing written.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

int RunImport(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& errors);

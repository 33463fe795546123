// What the command line asks of one run of the app.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct AppOptions {
  std::optional<std::string> dataDirectory;   // --data-dir
  std::optional<std::string> locale;          // --locale
  std::filesystem::path executableDirectory;  // where the string tables are looked for
  bool headless = false;                      // play scripts: scripted ads, no window
  // The SQLite VFS the store is opened through; empty for the system's own. Tests name one
  // that fakes a full disk.
  std::string storeVfs;
};

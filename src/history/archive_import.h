// ArchiveImport: adds the past days of an export to a store's archive. A day is already there
// when the archive holds a day begun and cleared at the same times with the same lines in
// the same order; each day kept matches one day read, so a day twice in the file and once in
// the archive is added once. Today (a day without a clear) is never touched. Everything is
// written in one commit of the store: all the days the archive lacks, or nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "history/export_day.h"

class SqlitePreferenceStore;

class ArchiveImport {
 public:
  struct Outcome {
    std::optional<std::string> error;
    std::size_t added = 0;
    std::size_t alreadyThere = 0;
  };

  static Outcome Add(SqlitePreferenceStore& store, const std::vector<ExportDay>& days);
};

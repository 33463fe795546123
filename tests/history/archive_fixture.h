// An archive in a store file of its own, reopened as a new start of the app opens it, with the
// error lines it writes kept for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "history/archive_tables.h"
#include "history/day_archive.h"
#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

class ArchiveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) {
        errors_.emplace_back(line);
      }
    });
    Reopen();
  }
  void TearDown() override {
    archive_.reset();
    store_.reset();
    Log::SetSink(nullptr);
  }
  void Reopen() {
    archive_.reset();
    store_.reset();
    store_ = SqlitePreferenceStore::Open(file_, ArchiveTables::Schema());
    ASSERT_NE(store_, nullptr);
    std::string error;
    archive_ = DayArchive::Open(*store_, &error);
    ASSERT_NE(archive_, nullptr) << error;
  }

  ScratchDirectory scratch_;
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
  std::unique_ptr<SqlitePreferenceStore> store_;
  std::unique_ptr<DayArchive> archive_;
  std::vector<std::string> errors_;
};

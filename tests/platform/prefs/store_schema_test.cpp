// Objects in the store's file that the app did not create make the file damage; the objects
// that parts of the app declare, and a file of the store alone as older builds wrote it, open.
#include "platform/prefs/store_schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// Decides which objects in the database file the store accepts. Prepare writes a store, closes it
// and runs extra SQL through a plain SQLite connection; the test then opens the file with or
// without a schema that declares those objects. A refusal shows in three places that have to
// agree: a file moved aside, one logged error that names it, and an empty store in its place. The
// last test puts the same questions to StoreSchema directly, without a file.
class StoreSchemaTest : public ::testing::Test {
 protected:
  // The sink captures this fixture, so the destructor has to put the former one back before
  // errors_ is gone.
  StoreSchemaTest()
      : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
          if (level == LogLevel::Error) {
            errors_.emplace_back(line);
          }
        })) {}
  ~StoreSchemaTest() override { Log::SetSink(std::move(previous_)); }

  // A store with one line, then `sql` run on the file by someone else.
  void Prepare(const std::string& sql) {
    {
      // The inner scope closes the store before the raw connection opens the same file.
      auto store = SqlitePreferenceStore::Open(file_);
      store->SetString("ListItems0", "150gr of Pork=40.5gr of proteins");
      ASSERT_TRUE(store->Commit());
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    // Drops whatever was logged during the preparation, so that later counts cover only the
    // openings under test.
    errors_.clear();
  }
  // Names only the main database files moved aside. The -wal and -shm companions are left out, so
  // one damaged store counts as one name.
  std::vector<std::string> Moved() const {
    std::vector<std::string> names;
    for (const auto& name : ScratchDirectory::List(scratch_.Path())) {
      if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        names.push_back(name);
      }
    }
    return names;
  }

  ScratchDirectory scratch_;
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
  std::vector<std::string> errors_;
  // Declared last because its initialiser installs the sink, which writes to errors_; that vector
  // has to be constructed by then.
  Log::Sink previous_;
};

TEST_F(StoreSchemaTest, ObjectsTheAppDidNotCreateAreDamageAndTheStoreStartsEmpty) {
  // RAISE(IGNORE) abandons the row's change without an error, so with the first case's triggers a
  // write would seem to succeed and leave nothing behind.
  const struct {
    const char* what;
    const char* sql;
  } cases[] = {
      {"a trigger that throws writes away",
       "CREATE TRIGGER swallow BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END;"
       "CREATE TRIGGER swallow_new BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END"},
      {"an index on the store's table", "CREATE INDEX by_value ON prefs(value)"},
      {"a table of someone else", "CREATE TABLE notes(x)"},
      {"a view", "CREATE VIEW everything AS SELECT * FROM prefs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory for each case keeps the count of moved files at one; Prepare does the same
    // for the errors.
    std::filesystem::remove_all(scratch_.Path());
    std::filesystem::create_directories(scratch_.Path());
    Prepare(c.sql);
    {
      auto store = SqlitePreferenceStore::Open(file_);
      ASSERT_NE(store, nullptr);
      // The line written by Prepare went away with the moved file.
      EXPECT_FALSE(store->HasKey("ListItems0"));
      store->SetInt("Count", 1);
      ASSERT_TRUE(store->Commit());
    }
    ASSERT_EQ(Moved().size(), 1u);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("that this app does not create"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(Moved()[0]), std::string::npos) << errors_[0];
    // What is written now is kept: the fresh store is the app's own.
    EXPECT_EQ(SqlitePreferenceStore::Open(file_)->GetInt("Count"), 1);
    // Still one error, so the second opening found nothing to object to.
    EXPECT_EQ(errors_.size(), 1u);
  }
}

TEST_F(StoreSchemaTest, DeclaredObjectsOfOtherPartsOpenAndKeepTheStoreWhole) {
  // SQLite adds objects of its own to these: automatic indexes for the TEXT primary key and the
  // UNIQUE column, and sqlite_sequence for AUTOINCREMENT. The schema below names none of them, yet
  // the file has to open.
  Prepare(
      "CREATE TABLE history_days(day TEXT PRIMARY KEY, total REAL);"
      "CREATE INDEX history_by_total ON history_days(total);"
      "CREATE TABLE counters(id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER UNIQUE);"
      "INSERT INTO counters(n) VALUES(1)");
  StoreSchema schema;
  schema.AddTable("history_days").AddIndex("history_by_total", "history_days");
  schema.AddTable("Counters");  // names match without regard to case, as in SQLite
  auto store = SqlitePreferenceStore::Open(file_, schema);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("ListItems0"), "150gr of Pork=40.5gr of proteins");
  EXPECT_TRUE(Moved().empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(StoreSchemaTest, TheSameObjectUndeclaredOrOnAnotherTableIsStillAStranger) {
  StoreSchema schema;
  schema.AddTable("history_days").AddIndex("history_by_total", "history_days");
  // The store's own table is declared without any call to AddTable.
  EXPECT_TRUE(schema.Declares("table", "prefs", "prefs"));
  // An automatic index is accepted through the declared table it belongs to.
  EXPECT_TRUE(schema.Declares("index", "sqlite_autoindex_history_days_1", "history_days"));
  EXPECT_TRUE(schema.Declares("table", "sqlite_sequence", "sqlite_sequence"));
  // The index's name is declared, but for history_days: the name and the table have to match
  // together.
  EXPECT_FALSE(schema.Declares("index", "history_by_total", "prefs"));
  // The kind counts as well. A trigger is refused even under a declared name, and in the next line
  // the sqlite_ prefix doesn't excuse one either.
  EXPECT_FALSE(schema.Declares("trigger", "history_days", "history_days"));
  EXPECT_FALSE(schema.Declares("trigger", "sqlite_x", "prefs"));
  // Names are compared whole, so a declared name that is only the beginning of another doesn't
  // cover it.
  EXPECT_FALSE(schema.Declares("table", "history_days_2", "history_days_2"));
  EXPECT_FALSE(StoreSchema().Declares("table", "history_days", "history_days"));
}

}  // namespace

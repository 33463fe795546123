// Tables of other parts of the app in the store's file: created when missing, refused when
// made otherwise, and written in the same transaction as the keys, so the keys and the rows
// of one commit are on the disk together or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// The statement serves twice: it creates the table where it is missing, and a notes table made by
// a different statement is taken for damage when the store opens.
StoreSchema NotesSchema() {
  StoreSchema schema;
  schema.AddTable("notes", "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT) STRICT");
  return schema;
}

// Writes each queued note as a row; fails on demand.
class NoteWriter : public StoreExtension {
 public:
  std::vector<std::string> queued;
  // Stays set until the test clears it, so every commit fails in the meantime.
  bool failNext = false;
  int committed = 0;

  // Lets a commit go ahead when no key has changed; without it, rows queued on their own would
  // never be written.
  bool HasPendingWrites() const override { return !queued.empty(); }
  // Runs inside the transaction the store has opened on db, so it neither begins nor commits one
  // itself. Returning false makes the store roll back the keys too, and the text put in error ends
  // up in the line it logs.
  bool WritePending(sqlite3* db, std::string* error) override {
    if (failNext) {
      *error = "the notes refuse";
      return false;
    }
    // The queue is only read here. The transaction can still fail after these inserts, and the
    // rows are then needed for the next commit.
    for (const std::string& text : queued) {
      sqlite3_stmt* insert = nullptr;
      sqlite3_prepare_v2(db, "INSERT INTO notes(text) VALUES(?1)", -1, &insert, nullptr);
      // SQLITE_TRANSIENT has SQLite copy the text during the call, so the binding does not depend
      // on the string staying as it is.
      sqlite3_bind_text(insert, 1, text.c_str(), -1, SQLITE_TRANSIENT);
      const int code = sqlite3_step(insert);
      sqlite3_finalize(insert);
      if (code != SQLITE_DONE) {
        *error = sqlite3_errmsg(db);
        return false;
      }
    }
    return true;
  }
  // Called once the transaction is through, which makes it the place where queued rows may be
  // forgotten.
  void Committed() override {
    queued.clear();
    ++committed;
  }
};

// Reads through the store's own connection. Ids of the INTEGER PRIMARY KEY rise with each insert,
// so ordering by id gives the notes in the order they were queued.
std::vector<std::string> Notes(SqlitePreferenceStore& store) {
  std::vector<std::string> notes;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(store.Database(), "SELECT text FROM notes ORDER BY id", -1, &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW) {
    notes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
  }
  sqlite3_finalize(select);
  return notes;
}

class StoreExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) {
        errors_.emplace_back(line);
      }
    });
  }
  // The sink captures this, so it is taken down before the fixture's errors_ is destroyed.
  void TearDown() override { Log::SetSink(nullptr); }

  std::unique_ptr<SqlitePreferenceStore> Open() {
    return SqlitePreferenceStore::Open(file_, NotesSchema());
  }

  ScratchDirectory scratch_;
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
  std::vector<std::string> errors_;
};

TEST_F(StoreExtensionTest, RowsAndKeysOfOneCommitArriveTogether) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  NoteWriter writer;
  store->Attach(&writer);
  store->SetInt("Count", 1);
  writer.queued = {"first"};
  ASSERT_TRUE(store->Commit());
  EXPECT_EQ(writer.committed, 1);

  // Rows alone make a commit too.
  writer.queued = {"second"};
  ASSERT_TRUE(store->Commit());
  // The first transaction carried the key and a row, the second a row alone.
  EXPECT_EQ(store->TransactionsWritten(), 2);
  // The store was given a pointer to writer, which is declared after it and so would be destroyed
  // first; detaching ends that use in time.
  store->Detach(&writer);
  store.reset();

  auto reopened = Open();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("Count"), 1);
  EXPECT_EQ(Notes(*reopened), (std::vector<std::string>{"first", "second"}));
}

TEST_F(StoreExtensionTest, AFailingExtensionRollsTheKeysBackAndBothWaitForTheNextCommit) {
  auto store = Open();
  NoteWriter writer;
  store->Attach(&writer);
  store->SetInt("Count", 7);
  writer.queued = {"kept"};
  writer.failNext = true;
  EXPECT_FALSE(store->Commit());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("the notes refuse"), std::string::npos) << errors_[0];
  // Committed was not called, so the queue still holds "kept" for the retry.
  EXPECT_EQ(writer.committed, 0);
  EXPECT_EQ(store->PendingChanges(), 1u);

  {
    // Another connection sees neither the key nor the row.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(raw, "SELECT (SELECT count(*) FROM prefs) + (SELECT count(*) FROM notes)",
                       -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // Neither count can be negative, so a sum of 0 shows both tables to be empty.
    EXPECT_EQ(sqlite3_column_int(count, 0), 0);
    sqlite3_finalize(count);
    sqlite3_close(raw);
  }

  writer.failNext = false;
  // Nothing is set or queued again: the key and the row written here are those left over from the
  // failed commit.
  ASSERT_TRUE(store->Commit());
  store->Detach(&writer);
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Count"), 7);
  EXPECT_EQ(Notes(*reopened), std::vector<std::string>{"kept"});
}

TEST_F(StoreExtensionTest, ADeclaredTableIsAddedToAnOlderStoreAndItsKeysStay) {
  {
    // Opened without a schema, so the file gets its keys but no notes table.
    auto old = SqlitePreferenceStore::Open(file_);
    old->SetString("ListItems0", "150gr of Pork=40.5gr of proteins");
    ASSERT_TRUE(old->Commit());
  }
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("ListItems0"), "150gr of Pork=40.5gr of proteins");
  EXPECT_TRUE(Notes(*store).empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(StoreExtensionTest, ADeclaredTableMadeOtherwiseIsDamageAndMovedAside) {
  {
    StoreSchema schema;
    // Declares the table by name only, with no statement to create it, which leaves the name free
    // for the CREATE TABLE below.
    schema.AddTable("notes");
    auto store = SqlitePreferenceStore::Open(file_, schema);
    store->SetInt("Count", 3);
    ASSERT_TRUE(store->Commit());
    // The table declared, but made by another statement.
    ASSERT_EQ(sqlite3_exec(store->Database(), "CREATE TABLE notes(id INTEGER, text ANY)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
  }
  auto store = Open();
  ASSERT_NE(store, nullptr);
  // The key was committed and sound, yet it goes too: the whole file is set aside, not just the
  // table that differs.
  EXPECT_FALSE(store->HasKey("Count"));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("the notes table has the wrong shape"), std::string::npos)
      << errors_[0];
  bool moved = false;
  for (const auto& name : ScratchDirectory::List(scratch_.Path())) {
    moved = moved || name.find(".corrupt-") != std::string::npos;
  }
  EXPECT_TRUE(moved);
}

}  // namespace

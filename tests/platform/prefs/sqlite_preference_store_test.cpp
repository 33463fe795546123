/*
 * Runs SqlitePreferenceStore over real files in scratch directories and over images held in
 * memory. The shared contract suite is applied to three factories; the fixture's own tests then
 * mostly write through one store, commit, close it, and judge the result through a second store or
 * a raw SQLite connection on the same path. The close in between matters: it makes the second
 * store read the file rather than what the first one held. Error lines go to a capturing sink, so
 * a test can also tell whether the store reported what it did. Damaged input comes from seeded
 * random bytes, a cut store, a wrongly shaped table and the fuzz corpus.
 */
#include "platform/prefs/sqlite_preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "preference_store_contract.h"

namespace {

struct SqliteFactory {
  static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path& folder) {
    return SqlitePreferenceStore::Open(folder / "prefs.sqlite3");
  }
};

// The folder is ignored, since an image has no file behind it. Each call starts from an image
// without bytes, so nothing written through one store shows up in the next.
struct ImageFactory {
  static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path&) {
    return SqlitePreferenceStore::OpenImage({});
  }
};

// The same store with the keys of a series left on disk until they are asked for.
struct SeriesFactory {
  static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path& folder) {
    return SqlitePreferenceStore::Open(folder / "prefs.sqlite3",
                                       StoreSchema().AddKeySeries("ListItems"));
  }
};

// Each factory gets its own prefix, so the name of a failing test tells which way of opening the
// store broke the contract.
INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, PreferenceStoreContract, SqliteFactory);
INSTANTIATE_TYPED_TEST_SUITE_P(SqliteSeries, PreferenceStoreContract, SeriesFactory);
INSTANTIATE_TYPED_TEST_SUITE_P(SqliteImage, PreferenceStoreContract, ImageFactory);

// Collects the error log for one test.
class CapturedLog {
 public:
  // SetSink hands back the sink it replaces, which is kept for the destructor. The lambda captures
  // this, so the object must stay in place while it is the sink. errors_ is declared before
  // previous_ and therefore already exists when the new sink goes live.
  CapturedLog()
      : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
          // Lines of other levels are dropped, so the tests can compare the number of errors
          // exactly.
          if (level == LogLevel::Error) {
            errors_.emplace_back(line);
          }
        })) {}
  // Puts the earlier sink back, so captures can nest as long as they end in reverse order. While
  // an inner one lives, the outer one receives nothing.
  ~CapturedLog() { Log::SetSink(std::move(previous_)); }
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::vector<std::string> errors_;
  Log::Sink previous_;
};

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  // A fatal assertion needs a function returning void, so a null store is recorded here as a
  // failure and still returned. Tests that must stop at that point assert on the result again.
  std::unique_ptr<SqlitePreferenceStore> OpenStore() {
    auto store = SqlitePreferenceStore::Open(file_);
    EXPECT_NE(store, nullptr);
    return store;
  }
  // Finds what the store moved aside by the ".corrupt-" in the name, wherever it stands, so it
  // matches a moved main file and a moved journal alike. An empty result means that nothing was
  // set aside.
  std::vector<std::string> CorruptFiles() const {
    std::vector<std::string> names;
    for (const auto& name : ScratchDirectory::List(scratch_.Path())) {
      if (name.find(".corrupt-") != std::string::npos) {
        names.push_back(name);
      }
    }
    return names;
  }

  // Must be declared before file_, whose initializer calls scratch_.Path().
  ScratchDirectory scratch_;
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
  // Declared last, so it starts after the paths are set and gives the sink back before the scratch
  // directory is torn down.
  CapturedLog log_;
};

// Comparing bit patterns tells 0.0f from -0.0f, which == calls equal, and lets a NaN match itself,
// which == never does.
std::uint32_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// At open the store holds every key but those of its series, which stay on disk: what it
// holds still reads after the file loses it, what it left there does not.
TEST_F(SqlitePreferenceStoreTest, OpeningHoldsEveryKeyOutsideTheSeries) {
  // The keys sit around the edges of the series in byte order: "ListItem" sorts just before
  // "ListItems", and "ListItemt" just after everything that starts with it, as t follows s. A
  // range that is off by one at either end would take in or leave out one of these neighbours.
  const std::vector<std::string> keys = {
      "",           "A",           "B",         "B0",         "C",    "ListItem", "ListItems",
      "ListItems7", "ListItemsX1", "ListItemt", "ListItemt0", "Zeta", "\xFF",     "\xFF\x01"};
  const std::vector<std::vector<std::string>> cases = {
      {"ListItems"},
      {"ListItems", "ListItemsX"},  // one series within another
      {"ListItemsX", "B", "ListItems"},
      {"\xFF"},  // a series that runs past every other key
      {"A", "\xFF", "ListItems"},
  };
  for (const std::vector<std::string>& stems : cases) {
    // Each case starts without a file. The store of the round before went out of scope at the end
    // of that round, so nothing has the path open any more.
    std::filesystem::remove(file_);
    {
      auto store = OpenStore();
      for (const std::string& key : keys) {
        store->SetString(key, "v");
      }
      ASSERT_TRUE(store->Commit());
    }
    StoreSchema schema;
    for (const std::string& stem : stems) {
      schema.AddKeySeries(stem);
    }
    auto store = SqlitePreferenceStore::Open(file_, schema);
    ASSERT_NE(store, nullptr);
    // The rows are deleted through a second connection, so the open store is not told. From here
    // on, a key can only be found if the store took it into memory when it opened.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DELETE FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    for (const std::string& key : keys) {
      bool inSeries = false;
      for (const std::string& stem : stems) {
        // Membership goes by prefix alone, whatever follows the stem: with "ListItems" as the
        // series, "ListItems7", "ListItemsX1" and the bare "ListItems" all belong to it, while
        // "ListItemt0" does not.
        inSeries = inSeries || key.starts_with(stem);
      }
      // With the series "ListItems", "ListItems7" was left on disk and is now gone, so false is
      // expected; "B0" was held from the opening and still reads, so true is expected.
      EXPECT_EQ(store->HasKey(key), !inSeries)
          << "key \"" << key << "\", first series \"" << stems.front() << "\"";
    }
  }
}

TEST_F(SqlitePreferenceStoreTest, AKeySeriesLeftOnDiskReadsWritesAndDeletesLikeAnyKey) {
  {
    auto store = OpenStore();
    for (int i = 0; i < 100; ++i) {
      store->SetString("ListItems" + std::to_string(i), "line " + std::to_string(i));
    }
    // Follows straight after the texts 0 to 99, so the read of 102 entries below meets a text at
    // 99, another kind of value at 100 and no key at all at 101.
    store->SetInt("ListItems100", 7);
    store->SetInt("Count", 100);
    ASSERT_TRUE(store->Commit());
  }
  const StoreSchema series = StoreSchema().AddKeySeries("ListItems");
  {
    auto store = SqlitePreferenceStore::Open(file_, series);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> texts;
    // Asks for the indexes 0 to 101. The returned flags are needed beside the texts, because an
    // empty string alone does not tell a key with an empty text from a key without one.
    const std::vector<bool> held = store->ReadTexts("ListItems", 102, texts);
    EXPECT_EQ(texts[0], "line 0");
    EXPECT_EQ(texts[99], "line 99");
    EXPECT_TRUE(held[99]);
    EXPECT_EQ(texts[100], "");  // an int, no text
    EXPECT_FALSE(held[100]);
    EXPECT_FALSE(held[101]);
    // Each kind of access reads the key from the file when the store does not hold it yet.
    EXPECT_EQ(store->GetString("ListItems5"), "line 5");
    EXPECT_EQ(store->Find("ListItems100"), PrefValue(7));
    EXPECT_TRUE(store->HasKey("ListItems6"));
    EXPECT_FALSE(store->HasKey("ListItems200"));
    EXPECT_EQ(store->GetInt("Count"), 100);
    // Writing what the file holds changes nothing; a new value and a delete are committed.
    store->SetString("ListItems7", "line 7");
    EXPECT_EQ(store->PendingChanges(), 0u);
    store->SetString("ListItems8", "eight");
    store->DeleteKey("ListItems9");
    store->SetString("ListItems100", "hundred");
    // The three are ListItems8 with a new text, ListItems9 deleted and ListItems100 turned from an
    // int into a text. ListItems7 adds nothing.
    EXPECT_EQ(store->PendingChanges(), 3u);
    EXPECT_EQ(store->GetString("ListItems8"), "eight");
    EXPECT_FALSE(store->HasKey("ListItems9"));
    // What is read at once sees what the next commit writes.
    store->ReadTexts("ListItems", 101, texts);
    EXPECT_EQ(texts[8], "eight");
    EXPECT_EQ(texts[9], "");
    EXPECT_EQ(texts[100], "hundred");
    ASSERT_TRUE(store->Commit());
  }
  // The file is the same store whatever the schema says: opened without the series, it reads
  // every key at once and finds the same values.
  auto plain = OpenStore();
  EXPECT_EQ(plain->GetString("ListItems8"), "eight");
  EXPECT_FALSE(plain->HasKey("ListItems9"));
  EXPECT_EQ(plain->GetString("ListItems100"), "hundred");
  EXPECT_EQ(plain->GetString("ListItems99"), "line 99");
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SqlitePreferenceStoreTest, EveryKindOfValueSurvivesAReopenExactly) {
  // Holds the values that are easily changed on the way: signed zeros, subnormals, infinities and
  // a NaN. 16777217 is 2^24 + 1, which a float cannot represent, so the literal is already
  // 16777216 before it is stored; the check is that the stored float comes back, not the decimal.
  const float floats[] = {0.0f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          0.1f,
                          40.5f,
                          16777217.0f};
  const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // The string with a NUL is given its length by hand, 3 + 1 + 6 = 10, because construction from a
  // bare literal would stop at the NUL. These texts serve as keys as well, so the empty one also
  // tests an empty key.
  const std::string texts[] = {"",
                               "150gr of Pork=40.5gr of proteins",
                               "it's \"quoted\"",
                               "line one\nline two\r\n\ttab",
                               "'); DROP TABLE prefs; --",
                               "Πρωτεΐνες ημέρας 🍗",
                               std::string("nul\0inside", 10),
                               std::string(100000, 'x')};
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    for (size_t i = 0; i < std::size(floats); ++i) {
      store->SetFloat("float" + std::to_string(i), floats[i]);
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
      store->SetInt("int" + std::to_string(i), ints[i]);
    }
    for (size_t i = 0; i < std::size(texts); ++i) {
      store->SetString("text" + std::to_string(i), texts[i]);
      store->SetString(texts[i], "key " + std::to_string(i));  // the same texts as keys
    }
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(store->PendingChanges(), 0u);
  }
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  for (size_t i = 0; i < std::size(floats); ++i) {
    SCOPED_TRACE("float " + std::to_string(i));
    auto found = store->Find("float" + std::to_string(i));
    ASSERT_TRUE(found.has_value());
    // The kind is checked before the value: std::get throws on another alternative, and a whole
    // number such as 0.0f must not come back as an int.
    ASSERT_TRUE(std::holds_alternative<float>(*found));
    EXPECT_EQ(Bits(std::get<float>(*found)), Bits(floats[i]));
  }
  for (size_t i = 0; i < std::size(ints); ++i) {
    // Comparing with a PrefValue checks the kind as well as the number, as two variants are equal
    // only when they hold the same alternative.
    EXPECT_EQ(store->Find("int" + std::to_string(i)), PrefValue(ints[i]));
  }
  for (size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE("text " + std::to_string(i));
    EXPECT_EQ(store->Find("text" + std::to_string(i)), PrefValue(texts[i]));
    EXPECT_EQ(store->GetString(texts[i]), "key " + std::to_string(i));
  }
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SqlitePreferenceStoreTest, RewritingTheSameValuesWritesNothing) {
  {
    auto store = OpenStore();
    store->SetInt("Count", 2);
    store->SetFloat("NumberOfProteins", -0.0f);
    store->SetString("ListItems0", "a");
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(store->TransactionsWritten(), 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->TransactionsWritten(), 1) << "a commit with nothing to do writes nothing";
  }
  auto store = OpenStore();
  store->SetInt("Count", 2);
  store->SetFloat("NumberOfProteins", -0.0f);
  store->SetString("ListItems0", "a");
  EXPECT_EQ(store->PendingChanges(), 0u);
  EXPECT_TRUE(store->Commit());
  // The count belongs to the store object and not to the file, so the transaction written by the
  // first store is not in it.
  EXPECT_EQ(store->TransactionsWritten(), 0);

  store->SetFloat("NumberOfProteins", 0.0f);  // differs from -0.0 by its sign bit
  store->SetInt("Count", 3);
  store->SetInt("Count", 2);  // back to the stored value, still written once
  // Counts keys, not calls: three writes touched two keys. Count went from 2 to 3 and back to 2,
  // and stays marked as changed because a pending key is not compared with the file again.
  EXPECT_EQ(store->PendingChanges(), 2u);
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(store->TransactionsWritten(), 1);
}

TEST_F(SqlitePreferenceStoreTest, DeletesPersistAndChangesWaitForCommit) {
  {
    auto store = OpenStore();
    store->SetString("ListItems0", "a");
    store->SetString("ListItems1", "b");
    ASSERT_TRUE(store->Commit());
    store->DeleteKey("ListItems0");
    store->SetString("ListItems1", "changed");
    ASSERT_TRUE(store->Commit());
    // Still pending when the store goes out of scope. Closing does not commit, so the reopened
    // store must not know this key.
    store->SetString("uncommitted", "lost on purpose");
  }
  auto store = OpenStore();
  EXPECT_FALSE(store->HasKey("ListItems0"));
  EXPECT_EQ(store->GetString("ListItems1"), "changed");
  EXPECT_FALSE(store->HasKey("uncommitted"));
}

TEST_F(SqlitePreferenceStoreTest, FailedCommitKeepsTheChangesForTheNextOne) {
  auto store = OpenStore();
  store->SetInt("Count", 1);
  ASSERT_TRUE(store->Commit());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. While this
  // connection holds it, the store's own transaction cannot start writing and its commit has to
  // fail.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("Count", 2);
  // Deleting a key that does not exist leaves nothing to write, which is why a single change is
  // pending after the failed commit.
  store->DeleteKey("missing-is-fine");
  EXPECT_FALSE(store->Commit());
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("cannot save the settings"), std::string::npos);
  EXPECT_EQ(store->PendingChanges(), 1u);
  // The failed commit does not take the store back to the value on disk: it goes on reading 2
  // while the file still holds 1.
  EXPECT_EQ(store->GetInt("Count"), 2);
  // The lock has to be released before the second commit, which then writes the change kept from
  // the first without it being set again.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  EXPECT_TRUE(store->Commit());
  // Closes the store first, so the 2 read next can only come from the file.
  store.reset();
  EXPECT_EQ(OpenStore()->GetInt("Count"), 2);
}

TEST_F(SqlitePreferenceStoreTest, ValuesOfAnUnknownKindReadAsMissingAndStayOnDisk) {
  // Opened and closed at once, just to have the file and its prefs table made before the raw
  // connection inserts into it.
  OpenStore();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
  // Three rows the store has no kind for: a NULL, a blob, and an integer above 2147483647, the
  // most a 32-bit int holds. The fourth shows that an ordinary row beside them still reads.
  ASSERT_EQ(sqlite3_exec(raw,
                         "INSERT INTO prefs VALUES('null', NULL), ('blob', x'0102'), "
                         "('huge', 9000000000), ('fine', 5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);

  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("fine"), 5);
  for (const char* key : {"null", "blob", "huge"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
  }
  // One line for each of the three rows. Such rows do not count as damage to the file, so nothing
  // is moved aside.
  EXPECT_EQ(log_.Errors().size(), 3u);
  EXPECT_TRUE(CorruptFiles().empty());
}

// The sequence of mt19937 is fixed by the C++ standard, and masking its output avoids the
// distributions, whose results differ between libraries. A given size and seed therefore yield the
// same bytes everywhere.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& byte : bytes) {
    byte = static_cast<char>(random() & 0xff);
  }
  return bytes;
}

// A real store of many keys, closed (so the journal is folded in) and cut in half.
std::string TruncatedRealStore(const std::filesystem::path& folder) {
  const auto file = folder / "source.sqlite3";
  {
    auto store = SqlitePreferenceStore::Open(file);
    for (int i = 0; i < 2000; ++i) {
      store->SetString("ListItems" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    store->Commit();
  }
  const std::string whole = ScratchDirectory::ReadFile(file);
  // The first half keeps the SQLite header, so the file still begins like a good one. With 2000
  // texts of 100 characters, at least 200,000 bytes in all, the cut takes away many whole pages.
  return whole.substr(0, whole.size() / 2);
}

// Yields a database that SQLite itself reads without complaint. Only the columns of prefs are
// wrong for the store, so the damage shows only when the table's shape is checked.
std::string WrongShapeStore(const std::filesystem::path& folder) {
  const auto file = folder / "shape.sqlite3";
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  sqlite3_exec(raw, "CREATE TABLE prefs(key TEXT, value TEXT, extra INTEGER)", nullptr, nullptr,
               nullptr);
  sqlite3_close(raw);
  return ScratchDirectory::ReadFile(file);
}

// Files the fuzzer found that once escaped being moved aside, kept with its seeds: one whose
// header claims a schema format this SQLite does not support (the app refused to start), one
// it can read but not write (every change would have been lost), and one whose keys are out
// of order (each write of a key added a second row, and the old value read back).
std::string FuzzerFind(const char* name) {
  // Without the variable the path is taken from the working directory, so the tests then have to
  // run from the top of the source tree.
  const char* source = std::getenv("PD_SOURCE_DIR");
  return ScratchDirectory::ReadFile(std::filesystem::path(source ? source : ".") /
                                    "fuzz/corpus/prefs_store" / name);
}

TEST_F(SqlitePreferenceStoreTest, DamagedFilesAreMovedAsideUntouchedAndTheStoreStartsEmpty) {
  // The damaged stores are built in a directory of their own, so their source files never appear
  // in the listings checked for each case.
  ScratchDirectory sources;
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> wal;
  } cases[] = {
      {"random bytes", RandomBytes(8192, 1), std::nullopt},
      {"a text file", "NumberOfProteins=40.5\n", std::nullopt},
      {"a truncated real store", TruncatedRealStore(sources.Path()), std::nullopt},
      {"a table of the wrong shape", WrongShapeStore(sources.Path()), std::nullopt},
      {"an unsupported schema format", FuzzerFind("unsupported_schema_format"), std::nullopt},
      {"readable but not writable", FuzzerFind("newer_write_version"), std::nullopt},
      {"keys out of order", FuzzerFind("keys_out_of_order"), std::nullopt},
      {"random bytes with a journal", RandomBytes(4096, 2), RandomBytes(5000, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory folder;
    const auto file = folder.Path() / "prefs.sqlite3";
    ScratchDirectory::WriteFile(file, c.bytes);
    if (c.wal) {
      ScratchDirectory::WriteFile(folder.Path() / "prefs.sqlite3-wal", *c.wal);
    }
    // Takes over from the fixture's log_ for this case, so the error count starts at zero each
    // time round.
    CapturedLog log;
    {
      auto store = SqlitePreferenceStore::Open(file);
      ASSERT_NE(store, nullptr);
      // Some of the sources do contain these names, such as the text file and the cut store.
      // Finding neither shows that nothing was salvaged from the damaged bytes.
      EXPECT_FALSE(store->HasKey("NumberOfProteins"));
      EXPECT_FALSE(store->HasKey("ListItems0"));
      store->SetInt("Count", 4);
      EXPECT_TRUE(store->Commit());
    }
    std::vector<std::string> moved;
    for (const auto& name : ScratchDirectory::List(folder.Path())) {
      if (name.find(".corrupt-") != std::string::npos) {
        moved.push_back(name);
      }
    }
    // The damaged file and its journal go together; SQLite may have added an empty
    // journal or index while looking at the file, and those travel with it too.
    ASSERT_FALSE(moved.empty());
    // Relies on the main file being listed first, as it is in sorted order: its name is a prefix
    // of the names ending in -wal and -shm.
    const auto movedMain = folder.Path() / moved[0];
    // The moved file must equal the input byte for byte, so nothing may be written to it while it
    // is being examined.
    EXPECT_EQ(ScratchDirectory::ReadFile(movedMain), c.bytes);
    for (size_t i = 1; i < moved.size(); ++i) {
      EXPECT_TRUE(moved[i] == moved[0] + "-wal" || moved[i] == moved[0] + "-shm") << moved[i];
    }
    if (c.wal) {
      EXPECT_EQ(ScratchDirectory::ReadFile(movedMain.string() + "-wal"), *c.wal);
    }
    // One line for the whole move, not one for each file, and it names the place where the old
    // file can be found.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(movedMain.string()), std::string::npos) << log.Errors()[0];

    auto reopened = SqlitePreferenceStore::Open(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Count"), 4) << "the fresh store works and persists";
    EXPECT_EQ(log.Errors().size(), 1u);
  }
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsAnEmptyStoreNotDamage) {
  // SQLite takes a file of zero length for a new, empty database, so this must not go down the
  // path for damaged files.
  ScratchDirectory::WriteFile(file_, "");
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(CorruptFiles().empty());
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SqlitePreferenceStoreTest, AnUnreachableFileGivesNullAndAnErrorLine) {
  // SQLite creates a missing file but not a missing folder. There is nothing to move aside and no
  // place for a fresh store, so the caller gets null and has to check for it.
  EXPECT_EQ(SqlitePreferenceStore::Open(scratch_.Path() / "missing" / "prefs.sqlite3"), nullptr);
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("missing/prefs.sqlite3"), std::string::npos) << log_.Errors()[0];
}

TEST_F(SqlitePreferenceStoreTest, TheStoreAndItsJournalArePrivateToTheUser) {
  // Under this mask a file created with the usual 0666 would end up as 0644, so a mode of 0600 can
  // only come from the store itself.
  const mode_t previous = ::umask(022);
  auto store = OpenStore();
  store->SetInt("Count", 1);
  ASSERT_TRUE(store->Commit());
  // Checked while the store is open, because SQLite removes the -wal and -shm files when the last
  // connection closes.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    SCOPED_TRACE(suffix);
    EXPECT_EQ(ScratchDirectory::Mode(file_.string() + suffix), 0600u);
  }
  ::umask(previous);
}

TEST_F(SqlitePreferenceStoreTest, AStoreThatIsNoRegularFileIsMovedAsideWithoutWaiting) {
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
  {
    auto store = OpenStore();  // a FIFO opened for reading would wait for a writer for good
    ASSERT_NE(store, nullptr);
    store->SetInt("Count", 1);
    EXPECT_TRUE(store->Commit());
  }
  ASSERT_EQ(CorruptFiles().size(), 1u);
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("is not a regular file"), std::string::npos) << log_.Errors()[0];
  // The moved entry is still a FIFO, so it was renamed and not read and copied. It is looked at
  // with stat, which does not open it and so cannot block.
  struct stat info {};
  ASSERT_EQ(::stat((scratch_.Path() / CorruptFiles()[0]).c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(OpenStore()->GetInt("Count"), 1);

  ScratchDirectory other;
  const auto folderStore = other.Path() / "prefs.sqlite3";
  // The entry inside keeps the folder from being removed as an empty one, so the path is free for
  // a new store only after the whole folder has moved.
  std::filesystem::create_directories(folderStore / "inside");
  EXPECT_NE(SqlitePreferenceStore::Open(folderStore), nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(folderStore));
}

TEST_F(SqlitePreferenceStoreTest, AJournalThatIsNoRegularFileGoesAloneAndTheLinesStay) {
  {
    auto store = OpenStore();
    store->SetString("ListItems0", "150gr of Pork=40.5gr of proteins");
    ASSERT_TRUE(store->Commit());
  }
  // The clean close folded the journal into the main file and removed it. The name is therefore
  // free for the FIFO, and the saved line does not depend on the journal.
  ASSERT_EQ(::mkfifo((file_.string() + "-wal").c_str(), 0600), 0);
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("ListItems0"), "150gr of Pork=40.5gr of proteins");
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("prefs.sqlite3-wal is not a regular file"), std::string::npos)
      << log_.Errors()[0];
  ASSERT_EQ(CorruptFiles().size(), 1u);
  // rfind with position 0 tests for a prefix. It shows that the journal alone was moved, as the
  // main file would have given a name starting with "prefs.sqlite3.corrupt-".
  EXPECT_EQ(CorruptFiles()[0].rfind("prefs.sqlite3-wal.corrupt-", 0), 0u) << CorruptFiles()[0];
  store->SetInt("Count", 1);
  EXPECT_TRUE(store->Commit());
}

TEST_F(SqlitePreferenceStoreTest, AnImageInMemoryGoesThroughTheSameChecksAsAFile) {
  {
    auto store = OpenStore();
    store->SetString("ListItems0", "150gr of Pork=40.5gr of proteins");
    store->SetFloat("NumberOfProteins", 40.5f);
    ASSERT_TRUE(store->Commit());
  }
  // A closed store file, in WAL mode with its journal folded in, as it lies on the disk.
  auto image = SqlitePreferenceStore::OpenImage(ScratchDirectory::ReadFile(file_));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetString("ListItems0"), "150gr of Pork=40.5gr of proteins");
  image->SetInt("Count", 1);
  ASSERT_TRUE(image->Commit());
  // Image() gives the bytes of the store after its commit, and opening them again stands in for a
  // reopen from disk.
  auto again = SqlitePreferenceStore::OpenImage(image->Image());
  EXPECT_EQ(again->GetInt("Count"), 1);
  EXPECT_EQ(again->GetFloat("NumberOfProteins"), 40.5f);
  EXPECT_TRUE(log_.Errors().empty());

  for (const std::string& damaged :
       {std::string("not a database at all"), WrongShapeStore(scratch_.Path()),
        FuzzerFind("newer_write_version")}) {
    // An image has no file to move aside, so damage leaves an error line and an empty store that
    // can still be written and imaged.
    auto store = SqlitePreferenceStore::OpenImage(damaged);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("ListItems0"));
    store->SetInt("Count", 2);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(SqlitePreferenceStore::OpenImage(store->Image())->GetInt("Count"), 2);
  }
  // One line for each of the three damaged images; opening the images of the fresh stores adds
  // none.
  EXPECT_EQ(log_.Errors().size(), 3u);
}

}  // namespace

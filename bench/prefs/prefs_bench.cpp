// Cost of the preference store's disk work, beside a bare SQLite transaction with the same
// settings, so the store's overhead reads off one run as a ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/prefs/sqlite_rows.h"

namespace {

constexpr int kManyKeys = 10000;

// Numbers are not padded, so the keys' text order differs from their numeric order: ListItems10
// sorts before ListItems2.
std::string ItemKey(int index) {
  return "ListItems" + std::to_string(index);
}

void BM_StoreCommitOneKey(benchmark::State& state) {
  BenchFolder folder;
  auto store = folder.Ok() ? SqlitePreferenceStore::Open(folder.File()) : nullptr;
  if (store == nullptr) {
    state.SkipWithError("cannot open the store");
    return;
  }
  int value = 0;
  for (auto _ : state) {
    // The value grows by one each round, so every commit has a changed value to write.
    store->SetInt("Count", ++value);
    if (!store->Commit()) {
      state.SkipWithError("commit failed");
      break;
    }
  }
}
BENCHMARK(BM_StoreCommitOneKey)->Unit(benchmark::kMillisecond);

void BM_StoreCommitManyKeys(benchmark::State& state) {
  BenchFolder folder;
  auto store = folder.Ok() ? SqlitePreferenceStore::Open(folder.File()) : nullptr;
  if (store == nullptr) {
    state.SkipWithError("cannot open the store");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    // Setting the keys is kept off the clock; only the commit that follows ResumeTiming is
    // measured.
    state.PauseTiming();
    ++round;
    for (int i = 0; i < kManyKeys; ++i) {
      // The round number leads the text, so no key keeps its value from the round before: key 7
      // goes from "1gr of Pork=7" to "2gr of Pork=7".
      store->SetString(ItemKey(i), std::to_string(round) + "gr of Pork=" + std::to_string(i));
    }
    state.ResumeTiming();
    if (!store->Commit()) {
      state.SkipWithError("commit failed");
      break;
    }
  }
  // Counts keys rather than commits, so the report gives a rate per key: 3 iterations count as
  // 30,000 items.
  state.SetItemsProcessed(state.iterations() * kManyKeys);
}
BENCHMARK(BM_StoreCommitManyKeys)->Unit(benchmark::kMillisecond);

void BM_StoreOpenManyKeys(benchmark::State& state) {
  BenchFolder folder;
  {
    // This store lives only in the inner block, so it is destroyed before the timed loop opens the
    // same file.
    auto store = folder.Ok() ? SqlitePreferenceStore::Open(folder.File()) : nullptr;
    if (store == nullptr) {
      state.SkipWithError("cannot open the store");
      return;
    }
    for (int i = 0; i < kManyKeys; ++i) {
      store->SetString(ItemKey(i), "150gr of Pork=40.5gr of proteins");
    }
    store->Commit();
  }
  for (auto _ : state) {
    auto store = SqlitePreferenceStore::Open(folder.File());
    // Reads the last key written, ListItems9999; an empty text counts as a lost key and ends the
    // run. The read, and the store's destruction at the end of each round, are part of the
    // measured time.
    if (store == nullptr || store->GetString(ItemKey(kManyKeys - 1)).empty()) {
      state.SkipWithError("reopen lost keys");
      break;
    }
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_StoreOpenManyKeys)->Unit(benchmark::kMillisecond);

// The floor: one UPSERT in one transaction straight through SQLite, same table and pragmas.
void BM_BareSqliteCommitOneRow(benchmark::State& state) {
  BenchFolder folder;
  sqlite3* db = nullptr;
  // The handle is opened only if the folder is usable. CREATE TABLE has no IF NOT EXISTS, so
  // setting up fails on a file that already holds the table.
  if (!folder.Ok() || sqlite3_open(folder.File().c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE prefs(key TEXT "
                   "PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot set up SQLite");
    // SQLite can hand back a handle even when opening fails, so it is closed here too; closing a
    // null handle does nothing.
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* commit = nullptr;
  // All three statements are prepared once, ahead of the loop, so a round pays for running them
  // and not for parsing SQL. IMMEDIATE takes the write lock at BEGIN instead of at the first
  // write.
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, value) VALUES('Count', ?1) ON CONFLICT(key) DO "
                     "UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  int value = 0;
  for (auto _ : state) {
    sqlite3_bind_int(upsert, 1, ++value);
    const bool ok = sqlite3_step(begin) == SQLITE_DONE && sqlite3_step(upsert) == SQLITE_DONE &&
                    sqlite3_step(commit) == SQLITE_DONE;
    // A statement that has been stepped must be reset before it can take new bindings, so the next
    // round's bind depends on this.
    sqlite3_reset(begin);
    sqlite3_reset(upsert);
    sqlite3_reset(commit);
    if (!ok) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
  }
  // Statements go before the connection: sqlite3_close refuses to close while any of them is still
  // unfinalized.
  sqlite3_finalize(begin);
  sqlite3_finalize(upsert);
  sqlite3_finalize(commit);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteCommitOneRow)->Unit(benchmark::kMillisecond);

// A bare SQLite file with the settings of the store, for the floors of a long day's changes.
sqlite3* BareFile(benchmark::State& state, const BenchFolder& folder, const char* setUp) {
  sqlite3* db = nullptr;
  if (!folder.Ok() || sqlite3_open(folder.File().c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr,
                   nullptr) != SQLITE_OK ||
      sqlite3_exec(db, setUp, nullptr, nullptr, nullptr) != SQLITE_OK) {
    // A null result means the run is already marked as skipped, so callers just return. Otherwise
    // the caller owns the handle and must close it.
    state.SkipWithError("cannot set up SQLite");
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// The least a removal near the top of a long day costs in the file: every later key of the
// series takes a new text, in the table's order and many keys to a statement (the fastest way
// measured here: a statement costs SQLite more than a row), in one synced commit.
void BM_BareSqliteRewriteKeys(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  BenchFolder folder;
  sqlite3* db = BareFile(
      state, folder, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID");
  if (!db) {
    return;
  }
  std::vector<std::string> names;
  for (int i = 0; i < keys; ++i) {
    names.push_back(ItemKey(i));
  }
  // std::string compares bytes, as SQLite's default collation does for these keys. The table has
  // no rowid and is stored in key order, so sorted names walk it from one end to the other.
  std::sort(names.begin(), names.end());
  const std::string many =
      SqliteRows::Statement("INSERT INTO prefs(key, value) VALUES", "(?, ?)",
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  sqlite3_stmt* upsertMany = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, many.c_str(), -1, &upsertMany, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET "
                     "value = excluded.value",
                     -1, &upsert, nullptr);
  int round = 0;
  const auto rewrite = [&] {
    // The round leads the text, "150gr" in round 1 and "250gr" in round 2, so each rewrite changes
    // every row's value.
    const std::string text = std::to_string(++round) + "50gr of Pork=40.5gr of proteins";
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    std::size_t next = 0;
    const auto bind = [&](sqlite3_stmt* statement, int first, const std::string& name) {
      // SQLITE_STATIC makes SQLite keep the pointer without copying. The names outlive every call,
      // but the text lasts only for this one, so each parameter must be bound again before a later
      // call steps the statement.
      sqlite3_bind_text(statement, first, name.data(), static_cast<int>(name.size()),
                        SQLITE_STATIC);
      sqlite3_bind_text(statement, first + 1, text.data(), static_cast<int>(text.size()),
                        SQLITE_STATIC);
    };
    // Takes only full groups, because the statement has a fixed number of rows; what is left over
    // goes one key at a time through the single-row statement below.
    for (; next + SqliteRows::kAtOnce <= names.size(); next += SqliteRows::kAtOnce) {
      for (std::size_t i = 0; i < SqliteRows::kAtOnce; ++i) {
        // Each row takes two parameters and SQLite counts them from 1: row 0 binds 1 and 2, row 1
        // binds 3 and 4.
        bind(upsertMany, static_cast<int>(2 * i + 1), names[next + i]);
      }
      ok = ok && sqlite3_step(upsertMany) == SQLITE_DONE;
      sqlite3_reset(upsertMany);
    }
    for (; next < names.size(); ++next) {
      bind(upsert, 1, names[next]);
      ok = ok && sqlite3_step(upsert) == SQLITE_DONE;
      sqlite3_reset(upsert);
    }
    // After a failed step there is no COMMIT and the transaction stays open; the caller then
    // stops, and closing the connection rolls it back.
    return ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  };
  // The first, untimed call inserts the rows, so the timed ones all update rows that exist.
  bool ok = rewrite();
  for (auto _ : state) {
    ok = ok && rewrite();
    if (!ok) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
  }
  sqlite3_finalize(upsertMany);
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteRewriteKeys)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The least moving the rows of a long day's lines one place costs, as a removal or its undo
// moves a table of them: one statement inside SQLite over a table of 100,000 rows, in one
// synced commit (each run moves them the other way).
void BM_BareSqliteMoveRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  BenchFolder folder;
  sqlite3* db = BareFile(state, folder,
                         "CREATE TABLE line_proteins(position INTEGER PRIMARY KEY, line TEXT NOT "
                         "NULL, protein REAL) STRICT");
  if (!db) {
    return;
  }
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      db, "INSERT INTO line_proteins VALUES(?1, '150gr of Pork=40.5gr of proteins', 40.5)", -1,
      &insert, nullptr);
  // One transaction around the whole filling means one synced commit instead of one for each row.
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  // The bound is inclusive, which gives one row more than is moved: positions 0 to 100,000 for an
  // argument of 100,000. The spare place lets the block shift by one and back, always onto rows
  // that exist.
  for (int i = 0; i <= rows; ++i) {
    sqlite3_bind_int(insert, 1, i);
    ok = ok && sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_finalize(insert);
  sqlite3_stmt* move = nullptr;
  // Every target position is taken, so each row lands through the ON CONFLICT update. The WHERE
  // also keeps SQLite's parser from reading ON CONFLICT as a join condition of the SELECT.
  sqlite3_prepare_v2(db,
                     "INSERT INTO line_proteins(position, line, protein) SELECT position + ?3, "
                     "line, protein FROM line_proteins WHERE position >= ?1 AND position < ?2 ON "
                     "CONFLICT(position) DO UPDATE SET line = excluded.line, protein = "
                     "excluded.protein",
                     -1, &move, nullptr);
  // The sign flips before its first use, so the first run moves the rows down by one and the
  // second moves them up.
  int by = 1;
  for (auto _ : state) {
    by = -by;
    // The two bounds follow the direction. With 100,000 rows, moving down reads positions 1 to
    // 100,000 and writes 0 to 99,999; moving up reads 0 to 99,999 and writes 1 to 100,000. Both
    // move the same number of rows, so the runs compare.
    sqlite3_bind_int(move, 1, by < 0 ? 1 : 0);
    sqlite3_bind_int(move, 2, by < 0 ? rows + 1 : rows);
    sqlite3_bind_int(move, 3, by);
    ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_step(move) == SQLITE_DONE &&
         sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_reset(move);
    if (!ok) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
  }
  sqlite3_finalize(move);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteMoveRows)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of the preference store's disk work, beside a bare SQLite transaction with the same
// settings, so the store's overhead reads off one run as a ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

constexpr int kManyKeys = 10000;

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
    state.PauseTiming();
    ++round;
    for (int i = 0; i < kManyKeys; ++i) {
      store->SetString(ItemKey(i), std::to_string(round) + "gr of Pork=" + std::to_string(i));
    }
    state.ResumeTiming();
    if (!store->Commit()) {
      state.SkipWithError("commit failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kManyKeys);
}
BENCHMARK(BM_StoreCommitManyKeys)->Unit(benchmark::kMillisecond);

void BM_StoreOpenManyKeys(benchmark::State& state) {
  BenchFolder folder;
  {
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
  if (!folder.Ok() || sqlite3_open(folder.File().c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE prefs(key TEXT "
                   "PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot set up SQLite");
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* commit = nullptr;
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
    sqlite3_reset(begin);
    sqlite3_reset(upsert);
    sqlite3_reset(commit);
    if (!ok) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
  }
  sqlite3_finalize(begin);
  sqlite3_finalize(upsert);
  sqlite3_finalize(commit);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteCommitOneRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

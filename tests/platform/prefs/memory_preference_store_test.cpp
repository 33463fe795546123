/*
 * Runs the shared store contract against the in-memory store, then checks its commit counters.
 */
#include "platform/prefs/memory_preference_store.h"

#include <gtest/gtest.h>

#include "preference_store_contract.h"

namespace {

struct MemoryFactory {
  static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path&) {
    return std::make_unique<MemoryPreferenceStore>();
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, PreferenceStoreContract, MemoryFactory);

TEST(MemoryPreferenceStoreTest, CountsCommitsAndWhichOfThemHadChanges) {
  MemoryPreferenceStore store;
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(store.CommitCalls(), 1);
  EXPECT_EQ(store.CommitsWithChanges(), 0);

  store.SetInt("Count", 1);
  EXPECT_EQ(store.PendingChanges(), 1u);
  EXPECT_TRUE(store.Commit());
  // Setting the value already committed is no change, so the third commit raises CommitCalls to 3
  // and leaves CommitsWithChanges at 1.
  store.SetInt("Count", 1);
  EXPECT_EQ(store.PendingChanges(), 0u);
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(store.CommitCalls(), 3);
  EXPECT_EQ(store.CommitsWithChanges(), 1);
  EXPECT_EQ(store.GetInt("Count"), 1);
}

}  // namespace

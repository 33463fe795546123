/*
 * Checks how the cache tells real changes from repeated values and hands them over for writing.
 * What Load puts in counts as stored already, while Set and Delete leave a key pending only if
 * they alter something. ForEachChange walks the pending keys without clearing them, so they stay
 * pending until MarkClean is called.
 */
#include "platform/prefs/preference_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

TEST(PreferenceCacheTest, SameValueNeedsSameTypeAndSameBits) {
  // Under == a NaN differs from itself and zero equals negative zero. Comparing bits reverses both
  // answers, so an unchanged NaN is not a change but a flipped sign is.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    PrefValue a;
    PrefValue b;
    bool same;
  } cases[] = {
      {"equal ints", 5, 5, true},
      {"different ints", 5, 6, false},
      {"int and float of the same number", 5, 5.0f, false},
      {"text and int", std::string("5"), 5, false},
      {"equal texts", std::string("a\nb"), std::string("a\nb"), true},
      {"different texts", std::string("a"), std::string("A"), false},
      {"zero and negative zero", 0.0f, -0.0f, false},
      {"nan and itself", nan, nan, true},
      {"nearby floats", 0.1f, std::nextafter(0.1f, 1.0f), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PreferenceCache::SameValue(c.a, c.b), c.same);
    EXPECT_EQ(PreferenceCache::SameValue(c.b, c.a), c.same);
  }
}

TEST(PreferenceCacheTest, OnlyRealChangesArePending) {
  PreferenceCache cache;
  cache.Load("Count", 2);
  cache.Load("NumberOfProteins", 40.5f);
  EXPECT_EQ(cache.PendingChanges(), 0u) << "values read from disk are not changes";

  cache.Set("Count", 2);
  cache.Set("NumberOfProteins", 40.5f);
  cache.Delete("missing");
  EXPECT_EQ(cache.PendingChanges(), 0u);

  cache.Set("Count", 3);
  cache.Set("Count", 4);
  cache.Delete("NumberOfProteins");
  cache.Set("new", std::string("x"));
  // Pending changes are counted by key: Count was set twice but counts once, next to one deletion
  // and one new key.
  EXPECT_EQ(cache.PendingChanges(), 3u);

  std::map<std::string, std::optional<PrefValue>> seen;
  EXPECT_TRUE(cache.ForEachChange([&](const std::string& key, const PrefValue* value) {
    // A null value means the key was deleted.
    seen[key] = value != nullptr ? std::optional<PrefValue>(*value) : std::nullopt;
    return true;
  }));
  const std::map<std::string, std::optional<PrefValue>> expected = {
      {"Count", PrefValue(4)},
      {"NumberOfProteins", std::nullopt},
      {"new", PrefValue(std::string("x"))}};
  EXPECT_EQ(seen, expected);

  cache.MarkClean();
  EXPECT_EQ(cache.PendingChanges(), 0u);
  EXPECT_EQ(cache.GetInt("Count"), 4);
}

TEST(PreferenceCacheTest, ForEachChangeStopsAtTheFirstFailure) {
  PreferenceCache cache;
  cache.Set("a", 1);
  cache.Set("b", 2);
  int calls = 0;
  EXPECT_FALSE(cache.ForEachChange([&](const std::string&, const PrefValue*) {
    ++calls;
    // Returning false ends the walk, so the second key is never visited and both remain pending.
    return false;
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cache.PendingChanges(), 2u) << "a failed write keeps everything pending";
}

}  // namespace

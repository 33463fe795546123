// Behaviour every PreferenceStore shares, run against each store through a typed test. A
// test file instantiates it with a factory type that has
// `static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path& folder)`.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/files/scratch_directory.h"
#include "platform/prefs/preference_store.h"

template <typename Factory>
class PreferenceStoreContract : public ::testing::Test {
 protected:
  ScratchDirectory scratch_;
  std::unique_ptr<PreferenceStore> store_ = Factory::Make(scratch_.Path());
};

TYPED_TEST_SUITE_P(PreferenceStoreContract);

TYPED_TEST_P(PreferenceStoreContract, MissingKeysAndOtherTypesReadAsZeroOrEmpty) {
  PreferenceStore& store = *this->store_;
  store.SetInt("i", 7);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  } cases[] = {
      {"missing", 0, 0.0f, ""}, {"i", 7, 0.0f, ""}, {"f", 0, 2.5f, ""}, {"s", 0, 0.0f, "text"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key), c.asInt);
    EXPECT_EQ(store.GetFloat(c.key), c.asFloat);
    EXPECT_EQ(store.GetString(c.key), c.asString);
  }
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_FALSE(store.Find("missing").has_value());
  EXPECT_EQ(store.Find("f"), PrefValue(2.5f));
}

TYPED_TEST_P(PreferenceStoreContract, WritingAnotherTypeReplacesTheKind) {
  PreferenceStore& store = *this->store_;
  store.SetInt("k", 3);
  store.SetString("k", "3");
  EXPECT_EQ(store.GetInt("k"), 0);
  EXPECT_EQ(store.Find("k"), PrefValue(std::string("3")));
  store.SetFloat("k", 3.0f);
  EXPECT_EQ(store.GetString("k"), "");
  EXPECT_EQ(store.Find("k"), PrefValue(3.0f));
}

TYPED_TEST_P(PreferenceStoreContract, DeleteRemovesOnlyThatKey) {
  PreferenceStore& store = *this->store_;
  store.SetInt("ListItems0", 1);
  store.SetInt("ListItems1", 2);
  store.DeleteKey("ListItems0");
  store.DeleteKey("never-there");
  EXPECT_FALSE(store.HasKey("ListItems0"));
  EXPECT_EQ(store.GetInt("ListItems0"), 0);
  EXPECT_EQ(store.GetInt("ListItems1"), 2);
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.HasKey("ListItems0"));
}

TYPED_TEST_P(PreferenceStoreContract, FloatsKeepTheirBits) {
  PreferenceStore& store = *this->store_;
  store.SetFloat("z", 0.0f);
  store.SetFloat("z", -0.0f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("z")), std::bit_cast<std::uint32_t>(-0.0f));
  store.SetFloat("n", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store.GetFloat("n")));
}

REGISTER_TYPED_TEST_SUITE_P(PreferenceStoreContract, MissingKeysAndOtherTypesReadAsZeroOrEmpty,
                            WritingAnotherTypeReplacesTheKind, DeleteRemovesOnlyThatKey,
                            FloatsKeepTheirBits);

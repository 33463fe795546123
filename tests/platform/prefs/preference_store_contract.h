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
#include <vector>

#include "platform/files/scratch_directory.h"
#include "platform/prefs/preference_store.h"

// Gives each test a new store, made by the factory in a scratch directory of its own.
template <typename Factory>
class PreferenceStoreContract : public ::testing::Test {
 protected:
  // Must stay declared before store_, which is built from its path and has to be destroyed before
  // the directory object.
  ScratchDirectory scratch_;
  std::unique_ptr<PreferenceStore> store_ = Factory::Make(scratch_.Path());
};

TYPED_TEST_SUITE_P(PreferenceStoreContract);

TYPED_TEST_P(PreferenceStoreContract, MissingKeysAndOtherTypesReadAsZeroOrEmpty) {
  // The base class depends on a template parameter, so its members are found only through this->.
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
  // A read of the wrong type gives the zero or empty value and never converts: the int 7 reads as
  // 0.0f and as empty text.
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
  // A key holds one value of one type, and the text "3" is not parsed, so the int reads as 0.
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
  // Checked again after the commit, since the deletion is then no longer just a pending change.
  EXPECT_FALSE(store.HasKey("ListItems0"));
}

TYPED_TEST_P(PreferenceStoreContract, FloatsKeepTheirBits) {
  PreferenceStore& store = *this->store_;
  store.SetFloat("z", 0.0f);
  // The two zeros are equal under ==, so a store that compared that way would drop this write as
  // no change.
  store.SetFloat("z", -0.0f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("z")), std::bit_cast<std::uint32_t>(-0.0f));
  store.SetFloat("n", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store.GetFloat("n")));
}

TYPED_TEST_P(PreferenceStoreContract, ANumberedSeriesOfTextsReadsAtOnce) {
  PreferenceStore& store = *this->store_;
  store.SetString("ListItems0", "a");
  store.SetInt("ListItems1", 5);
  store.SetString("ListItems3", "d");
  store.SetString("ListItems10", "j");
  // These three keys resemble the series but are not the prefix followed by a plain decimal
  // number; reading "01" as 1 would wrongly fill slot 1.
  store.SetString("ListItems01", "not the key of line 1");
  store.SetString("ListItemsX", "x");
  store.SetString("ListItem", "shorter");
  ASSERT_TRUE(store.Commit());
  // What the next commit would write counts as well.
  store.SetString("ListItems3", "D");
  store.DeleteKey("ListItems0");
  store.SetString("ListItems4", "e");
  std::vector<std::string> texts;
  std::vector<bool> held = store.ReadTexts("ListItems", 5, texts);
  // Slot 0 was deleted, slot 1 holds an int, slot 2 was never set, and slots 3 and 4 come from
  // changes not yet committed.
  EXPECT_EQ(texts, (std::vector<std::string>{"", "", "", "D", "e"}));
  EXPECT_EQ(held, (std::vector<bool>{false, false, false, true, true}));
  // Asking for 11 covers slots 0 to 10 and so a two-digit number, which sorts as text before
  // ListItems3.
  held = store.ReadTexts("ListItems", 11, texts);
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[10], "j");
  EXPECT_TRUE(held[10]);
  EXPECT_FALSE(held[9]);
  // A count of zero must also empty the vector left over from the previous call.
  held = store.ReadTexts("ListItems", 0, texts);
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(held.empty());
}

// A test has to be listed here as well as defined, or the instantiated suites will not run it.
REGISTER_TYPED_TEST_SUITE_P(PreferenceStoreContract, MissingKeysAndOtherTypesReadAsZeroOrEmpty,
                            WritingAnotherTypeReplacesTheKind, DeleteRemovesOnlyThatKey,
                            FloatsKeepTheirBits, ANumberedSeriesOfTextsReadsAtOnce);

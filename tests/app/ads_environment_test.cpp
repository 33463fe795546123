/*
 * Checks how ad settings are built from an environment variable and an optional string table. One
 * test sets the variable for each case, builds the settings and compares the gap and the captured
 * log lines; the other asks the settings for their promotion texts. The environment is shared by
 * the whole process, so each change is undone at the end of its scope.
 */
#include "app/ads_environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ads/log_capture.h"
#include "platform/l10n/memory_string_tables.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Sets one variable for the life of a test and puts the old value back afterwards.
class ScopedVariable {
 public:
  // The old value is copied before the change, as the pointer from getenv may not survive it. Only
  // the pointer to the name is kept, so the name must outlive this object.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    // A variable that was absent is removed again, not left behind as an empty one.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AdsEnvironmentTest, TheGapBetweenAdsIsASettingInSeconds) {
  struct Case {
    const char* value;
    double gap;
    bool logged;
  };
  // Unset and empty both give 120 silently. Zero is accepted, while "10s" is refused whole, not
  // read as 10.
  const Case cases[] = {
      {nullptr, 120, false}, {"", 120, false},    {"30", 30, false}, {"0", 0, false},
      {"2.5", 2.5, false},   {"soon", 120, true}, {"-5", 120, true}, {"10s", 120, true},
      {"inf", 120, true},    {"nan", 120, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    ScopedVariable gap("PROTEIN_DIARY_AD_GAP_S", c.value);
    LogCapture log;
    EXPECT_EQ(AdsSettingsFromEnvironment(nullptr).minGapSeconds, c.gap);
    if (c.logged) {
      EXPECT_THAT(log.Lines(),
                  ElementsAre("error: PROTEIN_DIARY_AD_GAP_S='" + std::string(c.value) +
                              "' is not a number of seconds >= 0; ads keep a gap "
                              "of 120 s"));
    } else {
      EXPECT_THAT(log.Lines(), IsEmpty());
    }
  }
}

TEST(AdsEnvironmentTest, PromotionsAreInTheUsersLanguage) {
  MemoryStringTables strings;
  strings.Put("de", "Screens", "adPromotion1", "Eins");
  strings.Put("de", "Screens", "adPromotion2", "Zwei");
  strings.Put("de", "Screens", "adPromotion3", "Drei");
  strings.SelectLanguage("de");
  const AdsSettings german = AdsSettingsFromEnvironment(&strings);
  // The count has to be read before promotions() runs, since that call does the lookups.
  EXPECT_EQ(strings.LookupCount(), 0) << "looked up before an ad asks for them";
  EXPECT_THAT(german.promotions(), ElementsAre("Eins", "Zwei", "Drei"));
  const std::vector<std::string> english = AdsSettingsFromEnvironment(nullptr).promotions();
  ASSERT_EQ(english.size(), 3u);
  EXPECT_EQ(english[0], "Protein Diary: every meal counted, every gram in view.");
}

}  // namespace

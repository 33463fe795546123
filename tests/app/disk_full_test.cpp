// The whole app on a store whose disk is full, through a VFS that fails writes as a full
// disk does: the diary is shown as stored, the main screen says the disk is full in the
// user's language, changes wait in memory, and once there is space they are saved and the
// notice goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/app_runtime.h"
#include "app/app_scenes.h"
#include "app/app_store_schema.h"
#include "app/app_values.h"
#include "app/play_runner.h"
#include "app/screen_texts.h"
#include "headless_app.h"
#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/full_disk_vfs.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

class DiskFullTest : public ::testing::Test {
 protected:
  DiskFullTest()
      : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
          out_ << (level == LogLevel::Info ? "log: " : "error: ") << line << '\n';
        })) {
    FullDiskVfs::Register();
    auto store = SqlitePreferenceStore::Open(scratch_.Path() / "prefs.sqlite3", AppStoreSchema());
    store->SetInt("Count", 1);
    store->SetString("ListItems0", "150gr of Pork=40.5gr of proteins");
    store->SetFloat("NumberOfProteins", 40.5f);
    store->Commit();
  }
  ~DiskFullTest() override {
    FullDiskVfs::SetFull(false);
    Log::SetSink(std::move(previous_));
  }

  std::unique_ptr<AppRuntime> Start(const std::string& locale) {
    return headless_app::Start(scratch_.Path(), locale, FullDiskVfs::kName);
  }
  // Runs a script on the app and returns what it printed.
  std::string Play(AppRuntime& app, const std::string& script) {
    out_.str("");
    PlayRunner runner(app, out_);
    std::istringstream in(script);
    std::ostringstream errors;
    EXPECT_EQ(runner.Run(in, errors), 0) << errors.str();
    return out_.str();
  }

  ScratchDirectory scratch_;
  std::ostringstream out_;
  Log::Sink previous_;
};

TEST_F(DiskFullTest, TheDiaryIsShownTheMainScreenSaysSoAndChangesAreSavedOnceThereIsSpace) {
  FullDiskVfs::SetFull(true);
  auto app = Start("de");
  ASSERT_NE(app, nullptr);
  EXPECT_NE(out_.str().find("error: there is no space left on the disk"), std::string::npos)
      << out_.str();
  const std::string notice = ScreenText(app->GetEngine(), "diskFull");
  ASSERT_NE(notice, EnglishScreenText("diskFull")) << "the notice is in the user's language";
  const std::string shown = Play(*app,
                                 "text diskFullNotice\n"
                                 "children listItemFolder\n"
                                 "press FoodSelection\n"
                                 "press CanvasMeat\n"
                                 "press CanvasPork\n"
                                 "type porkinputField 100\n"
                                 "press CanvasPorkgr\n"
                                 "step 3\n"
                                 "press back\n");
  EXPECT_NE(shown.find("diskFullNotice=" + notice + "\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("listItemFolder[0]=150gr of Pork=40.5gr of proteins"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("cannot save the settings"), std::string::npos) << "said once: " << shown;
  EXPECT_TRUE(app->Prefs().WaitingForSpace());

  FullDiskVfs::SetFull(false);
  const std::string later = Play(*app, "step\ntext diskFullNotice\n");
  EXPECT_NE(later.find("log: there is space on the disk again"), std::string::npos) << later;
  EXPECT_NE(later.find("diskFullNotice=\n"), std::string::npos) << later;
  app.reset();

  auto stored = SqlitePreferenceStore::Open(scratch_.Path() / "prefs.sqlite3", AppStoreSchema());
  EXPECT_EQ(stored->GetInt("Count"), 2);
  EXPECT_EQ(stored->GetString("ListItems1"), "100gr of Pork=27gr of proteins");
  EXPECT_EQ(stored->GetFloat("NumberOfProteins"), 67.5f);
}

TEST_F(DiskFullTest, WithSpaceTheMainScreenShowsNoNotice) {
  auto app = Start("en");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(Play(*app, "text diskFullNotice\n"),
            "log: Loading the interstitial ad.\n"
            "diskFullNotice=\n");
}

}  // namespace

// The whole app on a store whose disk is full, through a VFS that fails writes as a full
// disk does: the diary is shown as stored, the main screen says the disk is full in the
// user's language, changes wait in memory, and once there is space they are saved and the
// notice goes.
#include <gtest/gtest.h>

#include <string>

#include "app/app_store_schema.h"
#include "app/screen_texts.h"
#include "history/day_archive.h"
#include "live_app_test.h"
#include "platform/prefs/full_disk_vfs.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// Each test starts from a file with one stored line, written while there was space, and then fills
// and frees the disk through a switch that all stores on this VFS share.
class DiskFullTest : public LiveAppTest {
 protected:
  DiskFullTest() {
    FullDiskVfs::Register();
    // This store is opened without naming the VFS and is closed when the constructor ends, before
    // the app opens the same file.
    auto store = SqlitePreferenceStore::Open(StoreFile(), AppStoreSchema());
    // The three values have to agree: one line, and a total equal to that line's 40.5.
    store->SetInt("Count", 1);
    store->SetString("ListItems0", "150gr of Pork=40.5gr of proteins");
    store->SetFloat("NumberOfProteins", 40.5f);
    store->Commit();
  }
  // The switch is static and would outlast the test, so a failed assertion must not leave the disk
  // full for the next one.
  ~DiskFullTest() override { FullDiskVfs::SetFull(false); }

  std::unique_ptr<AppRuntime> Start(const std::string& locale) {
    return LiveAppTest::Start(locale, FullDiskVfs::kName);
  }
};

TEST_F(DiskFullTest, TheDiaryIsShownTheMainScreenSaysSoAndChangesAreSavedOnceThereIsSpace) {
  // The disk is full before the app starts, so opening the store already meets it.
  FullDiskVfs::SetFull(true);
  auto app = Start("de");
  ASSERT_NE(app, nullptr);
  EXPECT_NE(out_.str().find("error: there is no space left on the disk"), std::string::npos)
      << out_.str();
  const std::string notice = ScreenText(app->GetEngine(), "diskFull");
  // If both texts were equal, finding the notice below would prove nothing about the language.
  ASSERT_NE(notice, EnglishScreenText("diskFull")) << "the notice is in the user's language";
  // The notice and the list are read before the new line is entered, so they show the state as
  // loaded from the file.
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
  // A single step is enough for the app to find the space, save what waited and empty the notice.
  const std::string later = Play(*app, "step\ntext diskFullNotice\n");
  EXPECT_NE(later.find("log: there is space on the disk again"), std::string::npos) << later;
  EXPECT_NE(later.find("diskFullNotice=\n"), std::string::npos) << later;
  // The app is closed first, so the values below come from the file and not from its memory.
  app.reset();

  auto stored = SqlitePreferenceStore::Open(StoreFile(), AppStoreSchema());
  EXPECT_EQ(stored->GetInt("Count"), 2);
  EXPECT_EQ(stored->GetString("ListItems1"), "100gr of Pork=27gr of proteins");
  // The entry of 100 g adds 27 to the stored 40.5. Both numbers and their sum are exact in a
  // float, so plain equality holds.
  EXPECT_EQ(stored->GetFloat("NumberOfProteins"), 67.5f);
}

TEST_F(DiskFullTest, WithSpaceTheMainScreenShowsNoNotice) {
  auto app = Start("en");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(Play(*app, "text diskFullNotice\n"),
            "log: Loading the interstitial ad.\n"
            "diskFullNotice=\n");
}

// A day cleared while the disk is full is archived only once there is space, under the file's
// next free id; the undo of that clear takes out that day, never the file's own first day.
TEST_F(DiskFullTest, AClearUndoneAfterTheDiskHadSpaceAgainTakesOutItsOwnDay) {
  {
    // This day takes an id in the file before the app runs. The block closes the store again
    // before the app opens it.
    auto store = SqlitePreferenceStore::Open(StoreFile(), AppStoreSchema());
    std::string error;
    auto archive = DayArchive::Open(*store, &error);
    ASSERT_NE(archive, nullptr) << error;
    DaySummary day;
    day.cleared = *LocalDateTime::FromIso("2026-02-27T21:00");
    day.total = 13;
    archive->Add(day, {{"100gr of Chicken Eggs=13gr of proteins", 13.0f}});
    ASSERT_TRUE(store->Commit());
  }
  FullDiskVfs::SetFull(true);
  auto app = Start("en");
  ASSERT_NE(app, nullptr);
  // The clear happens while nothing can be written, so its day has no row in the file until the
  // step after the space is back.
  Play(*app, "clock 2026-03-01T21:00\npress DailyProteins\npress allmhden\nstep 2\n");
  FullDiskVfs::SetFull(false);
  Play(*app, "step\n");
  ASSERT_FALSE(app->Prefs().WaitingForSpace());
  const std::string undone = Play(*app,
                                  "press Undo\n"
                                  "step\n"
                                  "press DailyProteins\n"
                                  "children listItemFolder\n"
                                  "press back\n"
                                  "press History\n"
                                  "children historyList\n");
  EXPECT_NE(undone.find("listItemFolder[0]=150gr of Pork=40.5gr of proteins\n"), std::string::npos)
      << undone;
  EXPECT_NE(undone.find("historyList[0]=Fri, Feb 27, 2026: 13 g · 1 line\n"), std::string::npos)
      << undone;
  // The list must end after the February day: a second entry would be the cleared day that the
  // undo should have taken out.
  EXPECT_EQ(undone.find("historyList[1]"), std::string::npos) << undone;
  app.reset();

  auto store = SqlitePreferenceStore::Open(StoreFile(), AppStoreSchema());
  std::string error;
  auto archive = DayArchive::Open(*store, &error);
  ASSERT_EQ(archive->DayCount(), 1u);
  // The count alone is not enough. Had the undo removed the wrong day, one day would remain as
  // well, but with the pork line in it.
  EXPECT_EQ(archive->Lines(archive->NewestFirst(0).id),
            (std::vector<ArchivedLine>{{"100gr of Chicken Eggs=13gr of proteins", 13.0f}}));
  EXPECT_EQ(store->GetInt("Count"), 1);
}

}  // namespace

// The whole app on a store whose own tables hold what the app never writes, and on one whose
// commits keep failing: the damage is left out with an error line and never jams the diary's
// saves, no stored number beyond a 32-bit float is shown or summed, and saves that keep failing
// are said on the main screen and on the error log, with what is not saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "app/app_store_schema.h"
#include "app/screen_texts.h"
#include "history/day_archive.h"
#include "live_app_test.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// Each store is made in two passes. The app's own store class writes the ordinary settings under
// the app's schema, then a plain SQLite connection adds the rows kept beside the lines and
// whatever damage the test passes in. The tests then start the real app on that file, drive it
// with short scripts and judge it by its printed output, or by reopening the file once the app is
// gone.
class StoredDamageTest : public LiveAppTest {
 protected:
  // A day of two lines, each with its protein kept beside it, and `sql` run on the file.
  void MakeStore(const std::string& sql) {
    {
      // The inner block closes this store before the plain connection below opens the same file.
      // Opening it with the app's schema comes first because the INSERT below needs its table to
      // exist.
      auto store = SqlitePreferenceStore::Open(StoreFile(), AppStoreSchema());
      store->SetInt("Count", 2);
      store->SetString("ListItems0", "150gr of Pork=40.5gr of proteins");
      store->SetString("ListItems1", "100gr of Pork=27gr of proteins");
      // Near 67 a float moves in steps of about 0.0000076, so this sum rounds to exactly 67.5.
      // That is the total the history test expects to see.
      store->SetFloat("NumberOfProteins", 40.5f + 27.000002f);
      ASSERT_TRUE(store->Commit());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
    // The statements run in order, so `sql` comes last and may change the two rows inserted here
    // as well as add its own. Position 0 goes with ListItems0 and repeats its text. The long
    // number is the exact value of 27.000002f, the next float but one of no text: the line itself
    // says only 27.
    const std::string rows =
        "INSERT INTO line_proteins VALUES(0, '150gr of Pork=40.5gr of proteins', 40.5), "
        "(1, '100gr of Pork=27gr of proteins', 27.000001907348633);" +
        sql;
    EXPECT_EQ(sqlite3_exec(db, rows.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  static std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one character after the last match, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }
};

// The first case is an archived line whose day has no row. The second has days at both ends of the
// signed 64-bit range, where no id can follow the largest one. Either way the start reports one
// error line, and clearing the diary afterwards must log none and still reach the file.
TEST_F(StoredDamageTest, StrayArchiveRowsNeverKeepAClearFromBeingSaved) {
  const std::vector<std::string> damage = {
      "INSERT INTO archived_lines VALUES(1, 0, 'orphan', 1.0)",
      "INSERT INTO archived_days VALUES(-9223372036854775808, NULL, '2026-02-01T21:00:00', 1.0, "
      "NULL, 0), (9223372036854775807, NULL, '2026-02-02T21:00:00', 2.0, NULL, 0)",
  };
  for (const std::string& sql : damage) {
    SCOPED_TRACE(sql);
    // Both cases use the same scratch directory, so it is emptied first; otherwise the second
    // would start on the store and archive the first one left. The app, store and archive of a
    // round are all destroyed by its end, so nothing still holds the files.
    for (const auto& name : ScratchDirectory::List(scratch_.Path())) {
      std::filesystem::remove_all(scratch_.Path() / name);
    }
    MakeStore(sql);
    auto app = Start();
    ASSERT_NE(app, nullptr);
    const std::string started = Collected();
    EXPECT_EQ(Occurrences(started, "error: "), 1u) << started;
    const std::string run = Play(*app,
                                 "clock 2026-03-01T21:00\n"
                                 "press DailyProteins\n"
                                 "press allmhden\n"
                                 "step 3\n"
                                 "quit\n");
    EXPECT_EQ(run.find("error: "), std::string::npos) << run;
    // The app has to be gone before the file is opened again, so that what is read below is what
    // it committed and not what it held in memory.
    app.reset();
    auto store = SqlitePreferenceStore::Open(StoreFile(), AppStoreSchema());
    EXPECT_EQ(store->GetInt("Count"), 0);
    std::string error;
    auto archive = DayArchive::Open(*store, &error);
    ASSERT_NE(archive, nullptr) << error;
    // The cleared day is recognised by its two lines, not by its place or by the number of days,
    // so the check does not depend on what becomes of the damaged rows.
    bool found = false;
    for (std::size_t i = 0; i < archive->DayCount(); ++i) {
      found = found || archive->Lines(archive->NewestFirst(i).id).size() == 2;
    }
    EXPECT_TRUE(found) << "the cleared day is in the archive";
  }
}

TEST_F(StoredDamageTest, AProteinNoFloatHoldsIsLeftOutAndTheLineShowsItsOwn) {
  // SQLite keeps 1e308 as a finite double, but the largest 32-bit float is about 3.4e38, so the
  // value cannot be narrowed to one.
  MakeStore("UPDATE line_proteins SET protein = 1e308 WHERE position = 0");
  auto app = Start();
  ASSERT_NE(app, nullptr);
  const std::string removed = Play(*app,
                                   "press DailyProteins\n"
                                   "press listItemFolder[0]/RemoveLine\n"
                                   "step\n"
                                   "text Chickenproteins\n"
                                   "pref NumberOfProteins\n");
  EXPECT_NE(removed.find("Chickenproteins= DAILY PROTEINS:27\n"), std::string::npos) << removed;
  // Subtracting would give 67.5 - 40.5 = 27 exactly, and the line's text also says 27. The
  // expected 27.000002 therefore shows that the new total comes from the protein kept beside the
  // remaining line.
  EXPECT_NE(removed.find("NumberOfProteins=27.000002\n"), std::string::npos) << removed;
  EXPECT_EQ(Occurrences(removed, "error: the protein stored for the line \"150gr of Pork"), 1u)
      << removed;
}

// A target of 1e300 is finite as a double but would become infinite as a float. The screen must
// show the day's total alone, with no target and no infinity sign.
TEST_F(StoredDamageTest, ALastTargetNoFloatHoldsIsNeverShown) {
  MakeStore(
      "INSERT INTO archive_state VALUES('last_target', 1e300), "
      "('last_target_at', '2026-02-01T09:00:00')");
  auto app = Start();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(Occurrences(Collected(), "error: the last target is beyond a 32-bit float"), 1u)
      << Collected();
  const std::string shown = Play(*app, "press History\ntext historyToday\n");
  EXPECT_NE(shown.find("historyToday=67.5 g\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("∞"), std::string::npos) << shown;
}

TEST_F(StoredDamageTest, SavesThatKeepFailingAreSaidOnTheMainScreenWithWhatIsNotSaved) {
  MakeStore("");
  auto app = Start();
  ASSERT_NE(app, nullptr);
  // Another program holds the file's write lock, so no commit of the app gets through.
  sqlite3* other = nullptr;
  // The app is started before the lock is taken, so it loads normally and only its later saves
  // fail. BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write.
  ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string notice = ScreenText(app->GetEngine(), "saveFailed");
  // An empty text would make the check for the notice below match a blank notice as well.
  ASSERT_FALSE(notice.empty());
  const std::string failing = Play(*app,
                                   "press DailyProteins\n"
                                   "press listItemFolder[0]/RemoveLine\n"
                                   "step\n"
                                   "text saveFailedNotice\n"
                                   "step 5\n"
                                   "press back\n"
                                   "text saveFailedNotice\n"
                                   "text diskFullNotice\n");
  EXPECT_EQ(Occurrences(failing, "error: cannot save the settings"), 1u) << failing;
  EXPECT_EQ(Occurrences(failing, "error: the settings still cannot be saved"), 1u) << failing;
  // Removing the first of two lines changes Count from 2 to 1, puts the remaining line in
  // ListItems0 and lowers the total, so these three keys wait to be saved.
  EXPECT_NE(failing.find("not saved yet: the keys Count, ListItems0, NumberOfProteins; the "
                         "proteins of 1 line; all of it is lost if the app ends before a save "
                         "works"),
            std::string::npos)
      << failing;
  EXPECT_NE(failing.find("saveFailedNotice=" + notice + "\n"), std::string::npos) << failing;
  // A locked file is not a full disk, so the other notice stays blank.
  EXPECT_NE(failing.find("diskFullNotice=\n"), std::string::npos) << failing;

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // With the lock released, one more step is enough for the waiting changes to be saved and the
  // notice to go blank, without another press by the user.
  const std::string saved = Play(*app, "step\ntext saveFailedNotice\n");
  EXPECT_NE(saved.find("log: the settings are saved to"), std::string::npos) << saved;
  EXPECT_NE(saved.find("saveFailedNotice=\n"), std::string::npos) << saved;
  app.reset();
  auto store = SqlitePreferenceStore::Open(StoreFile(), AppStoreSchema());
  EXPECT_EQ(store->GetInt("Count"), 1);
}

}  // namespace

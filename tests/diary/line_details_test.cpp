// Each line's details beside it: made by the tick that makes the line's entry from what its
// converter left (the food, the amount and unit, or the own food's name, the protein) and the
// local time; in the store's file with that frame's commit; moved with the line when lines
// before it are removed or put back; into the archive with the day when it is cleared. Lines
// stored before have none and keep working.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "diary/day_recorder.h"
#include "diary/diary_corrections.h"
#include "diary/line_protein_table.h"
#include "diary_fixture.h"
#include "history/archive_tables.h"
#include "history/day_archive.h"
#include "platform/clock/settable_wall_clock.h"
#include "platform/files/scratch_directory.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

LocalDateTime At(const char* text) {
  return *LocalDateTime::FromIso(text);
}

LineDetails Catalogued(int food, float amount, LineUnit unit, float protein, const char* added) {
  LineDetails details;
  details.food = food;
  details.amount = amount;
  details.unit = unit;
  details.protein = protein;
  details.added = At(added);
  return details;
}

LineDetails Own(std::string name, float protein, const char* added) {
  LineDetails details;
  details.name = std::move(name);
  details.protein = protein;
  details.added = At(added);
  return details;
}

StoreSchema Schema() {
  StoreSchema schema = ArchiveTables::Schema();
  LineProteinTable::Declare(schema);
  return schema;
}

class LineDetailsTest : public DiaryFixture {
 protected:
  void SetUp() override {
    DiaryFixture::SetUp();
    OpenStore();
    engine.GetServices().prefs = store.get();
    engine.GetServices().clock = &clock;
    clock.Set(At("2026-03-01T08:30"));
    Build();
    recorder = c->GetGameObject().AddComponent<DayRecorder>();
    recorder->archive = archive.get();
    corrections = c->GetGameObject().AddComponent<DiaryCorrections>();
    corrections->diary = c;
    corrections->table = table.get();
    corrections->recorder = recorder;
    corrections->removalBar = engine.CreateObject("removalBar", &*c->canvasCalc);
    corrections->clearBar = engine.CreateObject("clearBar", &*c->firstCanvas);
    recorder->lineRecords = [this] { return corrections->KnownDayRecords(); };
    c->observers.push_back(recorder);
    c->observers.push_back(corrections);
    Frame();
  }
  void TearDown() override {
    engine.GetServices().prefs = &prefs;
    table.reset();
    archive.reset();
    store.reset();
    DiaryFixture::TearDown();
  }
  void OpenStore() {
    table.reset();
    archive.reset();
    store = SqlitePreferenceStore::Open(file, Schema());
    ASSERT_NE(store, nullptr);
    std::string error;
    archive = DayArchive::Open(*store, &error);
    ASSERT_NE(archive, nullptr) << error;
    table = std::make_unique<LineProteinTable>(*store);
  }
  void Add(const FoodEntry& food, const std::string& amount) {
    (c->*food.panel)->SetActive(true);
    Type(food.inputName, amount);
    const auto convert = calculator::Operations().at(food.converterName);
    calculator& diary = *c;
    (diary.*convert)();
    Frame();
    c->back();
  }
  void AddOwn(const std::string& name, const std::string& protein) {
    c->canvasAddYourFood->SetActive(true);
    Type("YourFoodinputField", name);
    Type("YourProteinsinputField", protein);
    c->CanvasAddYourFoodGr();
    Frame();
    c->back();
  }
  // The details as the file holds them, read as a new start of the app would.
  std::vector<std::optional<LineDetails>> StoredDetails() {
    std::vector<std::string> lines(c->phraseList.begin(), c->phraseList.end());
    std::vector<std::optional<LineDetails>> details;
    std::size_t damaged = 0;
    std::string error;
    EXPECT_TRUE(
        LineProteinTable::ReadStoredDetails(store->Database(), lines, &details, &damaged, &error))
        << error;
    EXPECT_EQ(damaged, 0u);
    return details;
  }

  ScratchDirectory scratch;
  std::filesystem::path file = scratch.Path() / "prefs.sqlite3";
  std::unique_ptr<SqlitePreferenceStore> store;
  std::unique_ptr<DayArchive> archive;
  std::unique_ptr<LineProteinTable> table;
  SettableWallClock clock;
  DayRecorder* recorder = nullptr;
  DiaryCorrections* corrections = nullptr;
};

TEST_F(LineDetailsTest, EachNewLineGetsItsDetailsInTheFrameThatStoresIt) {
  Add(*Catalogue::Find(3), "150");
  clock.Set(At("2026-03-01T12:45"));
  Add(*Catalogue::Find(55), "250,5");  // refused in English: no line, no details
  Add(*Catalogue::Find(55), "250.5");
  clock.Set(At("2026-03-01T19:05"));
  AddOwn("Shake \"vanilla\" שייק \U0001F95B", "24.5");
  const float milk = 250.5f * 0.03f;
  const std::vector<std::optional<LineDetails>> expected = {
      Catalogued(3, 150, LineUnit::Grams, 40.5f, "2026-03-01T08:30"),
      Catalogued(55, 250.5f, LineUnit::Millilitres, milk, "2026-03-01T12:45"),
      Own("Shake \"vanilla\" שייק \U0001F95B", 24.5f, "2026-03-01T19:05")};
  // Every frame commits: the file holds them as they are known in memory.
  EXPECT_EQ(StoredDetails(), expected);
  ASSERT_EQ(corrections->KnownRecords().size(), 3u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(corrections->KnownRecords()[i].details, expected[i]) << i;
    EXPECT_EQ(corrections->KnownRecords()[i].protein, expected[i]->protein) << i;
  }
}

TEST_F(LineDetailsTest, DetailsMoveWithTheirLinesOnARemovalAndItsUndo) {
  Add(*Catalogue::Find(3), "150");
  AddOwn("Bar", "20");
  Add(*Catalogue::Find(2), "100");
  const auto before = StoredDetails();
  c->DailyProteins();
  corrections->RemoveEntry(*c->listItemFolder->Child(0));
  Frame();
  EXPECT_EQ(StoredDetails(), (std::vector<std::optional<LineDetails>>{before[1], before[2]}));
  corrections->Undo();
  Frame();
  EXPECT_EQ(StoredDetails(), before);
  // The middle one out, and a restart: what is read is what was there.
  corrections->RemoveEntry(*c->listItemFolder->Child(1));
  Frame();
  OpenStore();
  EXPECT_EQ(table->ReadRecords(std::vector<std::string>(c->phraseList.begin(), c->phraseList.end()))
                .at(1)
                .details,
            before[2]);
}

TEST_F(LineDetailsTest, AClearedDayTakesTheDetailsIntoTheArchiveAndItsUndoBringsThemBack) {
  Add(*Catalogue::Find(3), "150");
  // A line stored before the details were kept: its protein only.
  c->phraseList.push_back("Soup=3gr of proteins");
  c->SaveList();
  table->Put(1, "Soup=3gr of proteins", 3.0f);
  Frame();
  corrections->ListLoaded(*c);
  AddOwn("Bar", "20");
  const auto kept = StoredDetails();
  ASSERT_FALSE(kept[1]);
  c->DailyProteins();
  clock.Set(At("2026-03-01T22:00"));
  c->allmhden();
  Frame();
  ASSERT_EQ(archive->DayCount(), 1u);
  const auto lines = archive->Lines(archive->NewestFirst(0).id);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].details, kept[0]);
  EXPECT_EQ(lines[1], (ArchivedLine{"Soup=3gr of proteins", 3.0f}));
  EXPECT_EQ(lines[2].details, kept[2]);
  corrections->Undo();
  Frame();
  EXPECT_EQ(archive->DayCount(), 0u);
  EXPECT_EQ(StoredDetails(), kept);
  EXPECT_EQ(corrections->KnownRecords()[2].details, kept[2]);
}

TEST_F(LineDetailsTest, DamagedDetailsAreLeftOutWithOneErrorLineAndTheLinesStay) {
  Add(*Catalogue::Find(3), "150");
  AddOwn("Bar", "20");
  Add(*Catalogue::Find(2), "100");
  const char* damage[] = {
      "UPDATE line_details SET unit = 'oz' WHERE position = 0",
      "UPDATE line_details SET protein = 21 WHERE position = 1",
  };
  for (const char* sql : damage) {
    ASSERT_EQ(sqlite3_exec(store->Database(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
  }
  const std::size_t errorsBefore = Errors().size();
  OpenStore();
  const auto records =
      table->ReadRecords(std::vector<std::string>(c->phraseList.begin(), c->phraseList.end()));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_FALSE(records[0].details);
  EXPECT_FALSE(records[1].details);
  EXPECT_TRUE(records[2].details);
  EXPECT_EQ(records[0].protein, 40.5f);
  EXPECT_EQ(records[1].protein, 20.0f);
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), errorsBefore + 1);
  EXPECT_NE(errors.back().find("details of 2 lines"), std::string::npos) << errors.back();
}

TEST_F(LineDetailsTest, ALinePutWithoutDetailsLeavesNoneOfAnEarlierLineAtItsPlace) {
  Add(*Catalogue::Find(3), "150");
  ASSERT_TRUE(StoredDetails()[0]);
  // The same text at the same place, from a line that has no details.
  table->Put(0, c->phraseList[0], 40.5f);
  Frame();
  EXPECT_FALSE(StoredDetails()[0]);
}

}  // namespace

// A past day's lines keep their details in the archive: read back exactly after a reopen,
// taken out with their day, never jamming a commit when rows of another day's were left at the
// same place, and left out with one error line when they cannot be read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "archive_fixture.h"
#include "history/line_details_columns.h"

namespace {

// The protein is worked out from the grams, so a line built beside it has to carry the same float:
// 150 * 0.27f rounds to exactly 40.5f, and 100 gives 27. Details whose protein differs from their
// line's are dropped on reading.
LineDetails Pork(float grams) {
  LineDetails details;
  details.food = 3;
  details.amount = grams;
  details.unit = LineUnit::Grams;
  details.protein = grams * 0.27f;
  details.added = *LocalDateTime::FromIso("2026-03-01T08:30:15");
  return details;
}

// A food of the user's own is told by its name: food, amount and unit stay as LineDetails sets
// them by default, and WellFormed refuses an amount here.
LineDetails Own(std::string name, float protein) {
  LineDetails details;
  details.name = std::move(name);
  details.protein = protein;
  details.added = *LocalDateTime::FromIso("2026-03-01T12:00");
  return details;
}

class ArchivedDetailsTest : public ArchiveFixture {
 protected:
  // The day's total is a fixed 1 and need not match its lines. The day is only pending until the
  // caller commits the store, and the id returned is what Lines and Remove take.
  std::int64_t AddDay(std::vector<ArchivedLine> lines) {
    DaySummary day;
    day.cleared = *LocalDateTime::FromIso("2026-03-01T21:00");
    day.total = 1;
    return archive_->Add(day, std::move(lines));
  }
  // Runs on the store's own open connection, past the archive, so rows can be given values the
  // archive would not write. It returns void because ASSERT_EQ needs that.
  void Exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(store_->Database(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql;
  }
};

TEST_F(ArchivedDetailsTest, LinesKeepTheirDetailsThroughAReopen) {
  // Only the food and unit change, so the protein stays 250 * 0.27f; the line below takes it from
  // milk.protein to keep the two equal.
  LineDetails milk = Pork(250);
  milk.food = 56;
  milk.unit = LineUnit::Millilitres;
  // One line for each shape that must survive: a catalogue food by weight and by volume, an own
  // name with quotes, Hebrew, a combining accent and an emoji, an own food with an empty name and
  // no protein, and two lines without details, the last without a protein either.
  const std::vector<ArchivedLine> lines = {{"150gr of Pork=40.5gr of proteins", 40.5f, Pork(150)},
                                           {"\"Shake\" שייק e\u0301 \U0001F95B=24.5gr of proteins",
                                            24.5f, Own("\"Shake\" שייק e\u0301 \U0001F95B", 24.5f)},
                                           {"=0gr of proteins", 0.0f, Own("", 0)},
                                           {"250gr of Cow's Milk=...", milk.protein, milk},
                                           {"a line kept before the details", 3.0f},
                                           {"a line kept before the proteins", std::nullopt}};
  const auto id = AddDay(lines);
  EXPECT_EQ(archive_->Lines(id), lines) << "at once, before the commit";
  ASSERT_TRUE(store_->Commit());
  Reopen();
  EXPECT_EQ(archive_->Lines(id), lines);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ArchivedDetailsTest, ADayTakenOutTakesItsDetailsAndLeftRowsNeverJamACommit) {
  const auto undone = AddDay({{"150gr of Pork=40.5gr of proteins", 40.5f, Pork(150)}});
  ASSERT_TRUE(store_->Commit());
  archive_->Remove(undone);
  ASSERT_TRUE(store_->Commit());
  // The count covers the whole table, which is enough because the removed day was the only one in
  // the file.
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(store_->Database(), "SELECT count(*) FROM archived_line_details", -1,
                               &count, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 0);
  sqlite3_finalize(count);
  // Details at the places the next day takes, with no day of theirs: the new day's replace them.
  Exec("INSERT INTO archived_line_details VALUES(" + std::to_string(undone) +
       ", 0, 1, NULL, 5, 'g', 1.55, '2020-01-01T00:00:00')");
  // The row left at position 0 says food 1, 5 g and 1.55 of protein, so reading back Pork(100),
  // with food 3 and 27, shows that none of it was kept.
  const auto next = AddDay({{"100gr of Pork=27gr of proteins", Pork(100).protein, Pork(100)}});
  ASSERT_TRUE(store_->Commit());
  Reopen();
  ASSERT_EQ(archive_->Lines(next).size(), 1u);
  EXPECT_EQ(archive_->Lines(next)[0].details, Pork(100));
}

TEST_F(ArchivedDetailsTest, DetailsThatCannotBeReadAreLeftOutWithOneErrorLine) {
  std::vector<ArchivedLine> lines;
  for (int i = 0; i < 10; ++i) {
    lines.push_back({"line " + std::to_string(i), Pork(100).protein, Pork(100)});
  }
  const auto id = AddDay(lines);
  ASSERT_TRUE(store_->Commit());
  const std::string day = std::to_string(id);
  // Each statement spoils one column of one line, and the position alone picks the row since the
  // file holds a single day. Positions 0 and 9 stay whole, to show that damage does not spread to
  // its neighbours.
  const char* damage[] = {
      "UPDATE archived_line_details SET food = 162 WHERE position = 1",
      "UPDATE archived_line_details SET food = -1 WHERE position = 2",
      "UPDATE archived_line_details SET unit = 'kg' WHERE position = 3",
      "UPDATE archived_line_details SET amount = 1e308 WHERE position = 4",
      "UPDATE archived_line_details SET added = 'yesterday' WHERE position = 5",
      "UPDATE archived_line_details SET name = 'Pork' WHERE position = 6",
      "UPDATE archived_line_details SET food = 0 WHERE position = 7",
      // Details of another protein than the line's are not the line's.
      "UPDATE archived_line_details SET protein = 28 WHERE position = 8",
  };
  for (const char* sql : damage) {
    Exec(sql);
  }
  Reopen();
  // Read once into a local, because the error count below expects the single line that one reading
  // of the day writes.
  const std::vector<ArchivedLine> read = archive_->Lines(id);
  ASSERT_EQ(read.size(), lines.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].text, lines[i].text);
    EXPECT_EQ(read[i].protein, lines[i].protein);
    // Only the details go missing: a damaged line still has its text and its protein.
    EXPECT_EQ(read[i].details.has_value(), i == 0 || i == 9) << i;
  }
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("details of 8 lines of the past day " + day), std::string::npos)
      << errors_[0];
}

TEST(LineDetailsTest, WellFormedDetailsHaveTheirFoodsParts) {
  struct Case {
    const char* what;
    LineDetails details;
    bool wellFormed;
  };
  // Each bad case starts from well-formed details and breaks one thing, so a wrong answer points
  // at one rule.
  LineDetails noAmount = Pork(1);
  noAmount.amount.reset();
  LineDetails noUnit = Pork(1);
  noUnit.unit = LineUnit::None;
  LineDetails named = Pork(1);
  named.name = "x";
  LineDetails ownWithAmount = Own("x", 1);
  ownWithAmount.amount = 1;
  // The limit counts bytes and is inclusive: kMostNameBytes of the one-byte 'a' pass in the cases
  // below, one more fails.
  LineDetails longName = Own(std::string(LineDetails::kMostNameBytes + 1, 'a'), 1);
  LineDetails infinite = Own("x", std::numeric_limits<float>::infinity());
  LineDetails badTime = Own("x", 1);
  badTime.added.month = 13;
  const Case cases[] = {
      {"pork", Pork(150), true},
      {"own", Own("x", 1), true},
      {"own, longest name", Own(std::string(LineDetails::kMostNameBytes, 'a'), 1), true},
      {"no amount", noAmount, false},
      {"no unit", noUnit, false},
      {"a catalogue food with a name", named, false},
      {"an own food with an amount", ownWithAmount, false},
      {"a name too long", longName, false},
      {"an infinite protein", infinite, false},
      {"no such month", badTime, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.details.WellFormed(), c.wellFormed) << c.what;
  }
  // The prefix goes before every column, so the list can be used with a table alias; the order is
  // that of the values inserted by hand above, after the day and position.
  EXPECT_EQ(LineDetailsColumns::Names("d."),
            "d.food, d.name, d.amount, d.unit, d.protein, d.added");
}

}  // namespace

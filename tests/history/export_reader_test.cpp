// The export read back: what DayExport writes comes back as the same days, in CSV and JSON,
// and every malformed file gets one message naming the line and column of its fault.
#include "history/export_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "history/day_export.h"
#include "history/line_details.h"

namespace {

// Three days picked for what a text format tends to lose: quotes, commas, both kinds of line
// break, letters outside ASCII, an empty text, absent times, proteins and targets, a total that is
// not a number and a negative zero.
std::vector<ExportDay> AwkwardDays() {
  ExportDay full;
  full.started = LocalDateTime::FromIso("2026-03-01T08:30:00");
  full.cleared = LocalDateTime::FromIso("2026-03-01T22:10:05");
  full.total = 78.36001f;
  full.target = 130.5f;
  full.lines = {{"Shake \"big\", with, commas=20gr of proteins", 20.0f},
                {"Two\nlines=1gr of proteins", std::nullopt},
                {"Windows\r\nend=2gr of proteins", 2.0f},
                {"Γιαούρτι «στραγγιστό»=10,5gr of proteins", 10.5f},
                {"", std::nullopt}};
  ExportDay bare;  // begun before the archive knew beginnings, without a target or lines
  bare.cleared = LocalDateTime::FromIso("2026-03-02T21:00:00");
  bare.total = std::numeric_limits<float>::quiet_NaN();
  ExportDay today;
  today.started = LocalDateTime::FromIso("2026-03-03T07:00:00");
  today.total = -0.0f;
  today.lines = {{"150gr of Pork=40.5gr of proteins", 40.5f}};
  return {full, bare, today};
}

// The days as the export writes them: the comparison of two lists of days.
std::string Written(const std::vector<ExportDay>& days) {
  // The days are compared as text because NaN never equals itself, so comparing the totals
  // directly would fail on the day whose total is NaN even when it came back right. With both
  // formats joined, a difference that shows in either one counts.
  return DayExport::Json(days) + DayExport::Csv(days);
}

TEST(ExportReaderTest, WhatTheExportWritesComesBackAsTheSameDays) {
  const std::vector<ExportDay> days = AwkwardDays();
  const auto json = ExportReader::Json(DayExport::Json(days));
  // Must stop the test here, since the lines below index into the days. The message is evaluated
  // only on failure, so an empty error is not dereferenced.
  ASSERT_FALSE(json.error) << *json.error;
  EXPECT_EQ(Written(json.days), Written(days));
  // Written puts both sides through the same writer, so a value the writer dropped would be
  // missing from both texts and go unnoticed. These two checks look at the parsed values
  // themselves.
  EXPECT_EQ(json.days[0].lines[0].protein, 20.0f);
  EXPECT_FALSE(json.days[0].lines[1].protein);

  const auto csv = ExportReader::Csv(DayExport::Csv(days));
  ASSERT_FALSE(csv.error) << *csv.error;
  EXPECT_EQ(DayExport::Csv(csv.days), DayExport::Csv(days));
  ASSERT_EQ(csv.days.size(), 3u);
  EXPECT_TRUE(std::isnan(csv.days[1].total));
  // A day without lines still takes a row in the CSV, one with no line number. It must come back
  // as a day with no lines, not as a day with one empty line.
  EXPECT_TRUE(csv.days[1].lines.empty());
  EXPECT_FALSE(csv.days[1].started);
  EXPECT_FALSE(csv.days[2].cleared);
}

TEST(ExportReaderTest, LaterColumnsAndKeysArePassedOverOrRead) {
  // The byte order mark has a literal of its own because the d and a of day_started are hex digits
  // and would be drawn into the last escape. The rows end in a bare line feed, and both carry the
  // same day fields with line numbers 1 and 2, so they make one day.
  const auto csv = ExportReader::Csv(
      "\xEF\xBB\xBF"
      "day_started,day_cleared,line,text,day_total,target,food,amount,unit,protein,added\n"
      ",2026-03-01T22:10:00,1,a=1gr of proteins,3,,Pork,150,g,1.5,2026-03-01T09:00:00\n"
      ",2026-03-01T22:10:00,2,b=2gr of proteins,3,,,,,,\n");
  ASSERT_FALSE(csv.error) << *csv.error;
  ASSERT_EQ(csv.days.size(), 1u);
  ASSERT_EQ(csv.days[0].lines.size(), 2u);
  // The text says 1gr and the protein column 1.5, so 1.5 shows that the column is what counts. The
  // second row leaves that column empty and gets no protein, although its text names 2gr.
  EXPECT_EQ(csv.days[0].lines[0].protein, 1.5f);
  EXPECT_FALSE(csv.days[0].lines[1].protein);

  // The unknown key notes is skipped with all its nesting, and the food, here an object instead of
  // a name, raises no error because no catalogue names were given. The number 1e0 must read as 1.
  const auto json = ExportReader::Json(
      R"([{"day_started": null, "day_cleared": "2026-03-01T22:10:00", "day_total": 3,
           "target": null, "notes": {"deep": [1, {"x": []}]},
           "lines": [{"text": "a", "protein": 1e0, "food": {"name": "Pork"}}]}])");
  ASSERT_FALSE(json.error) << *json.error;
  ASSERT_EQ(json.days.size(), 1u);
  EXPECT_EQ(json.days[0].lines[0].text, "a");
  EXPECT_EQ(json.days[0].lines[0].protein, 1.0f);
}

// The catalogue's English names as the export and the import name foods by; two suffice.
const std::vector<std::string> kNames = {"Chicken", "Beef", "Pork"};

// The food is a position in kNames counted from 1, so 3 is Pork; 0 marks an own food, which
// carries its name itself. The time must be valid ISO text, since its optional is dereferenced
// directly.
LineDetails Details(int food, std::string name, std::optional<float> amount, LineUnit unit,
                    float protein, const char* added) {
  LineDetails details;
  details.food = food;
  details.name = std::move(name);
  details.amount = amount;
  details.unit = unit;
  details.protein = protein;
  details.added = *LocalDateTime::FromIso(added);
  return details;
}

TEST(ExportReaderTest, TheLinesDetailsComeBackWithTheirFoodsByName) {
  ExportDay day;
  day.cleared = LocalDateTime::FromIso("2026-03-01T22:10:00");
  day.total = 64.5f;
  day.lines = {
      {"150gr of Pork=40.5gr of proteins", 40.5f,
       Details(3, "", 150.0f, LineUnit::Grams, 40.5f, "2026-03-01T08:30:00")},
      {"Shake, \"big\"=24gr of proteins", 24.0f,
       Details(0, "Shake, \"big\"", std::nullopt, LineUnit::None, 24.0f, "2026-03-01T13:05:00")},
      {"kept from before=1gr of proteins", 1.0f}};
  const std::string csvText = DayExport::Csv({day}, kNames);
  EXPECT_NE(csvText.find(",Pork,150,g,40.5,2026-03-01T08:30:00\r\n"), std::string::npos) << csvText;
  EXPECT_NE(csvText.find(",\"Shake, \"\"big\"\"\",,,24,2026-03-01T13:05:00\r\n"), std::string::npos)
      << csvText;
  EXPECT_NE(csvText.find(",,,,1,\r\n"), std::string::npos) << csvText;
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "JSON" : "CSV");
    const auto read = json ? ExportReader::Json(DayExport::Json({day}, kNames), kNames)
                           : ExportReader::Csv(csvText, kNames);
    ASSERT_FALSE(read.error) << *read.error;
    ASSERT_EQ(read.days.size(), 1u);
    EXPECT_EQ(read.days[0].lines, day.lines);
    // Without the names the details are passed over, and the lines keep their text and protein.
    const auto bare =
        json ? ExportReader::Json(DayExport::Json({day}, kNames)) : ExportReader::Csv(csvText);
    ASSERT_FALSE(bare.error) << *bare.error;
    EXPECT_FALSE(bare.days[0].lines[0].details);
    EXPECT_EQ(bare.days[0].lines[0].protein, 40.5f);
  }
}

TEST(ExportReaderTest, DetailsThatDoNotMakeALinesDetailsAreNamedByLineAndColumn) {
  const std::string header =
      "day_started,day_cleared,line,text,day_total,target,food,amount,unit,protein,added\r\n";
  // This prefix is 28 characters long: the cleared time fills columns 2 to 20, the line number is
  // at 22, the text at 24, the total at 26, and the target is empty between the commas at 27 and
  // 28. The food that each case appends therefore begins at column 29.
  const std::string day = ",2026-03-01T22:10:00,1,a,1,,";
  struct Case {
    const char* name;
    std::string fields;
    std::string error;
  };
  // Lard and Shake are both missing from kNames but differ in the unit: with g the name has to be
  // in the catalogue, without a unit the line is taken for an own food, which has no amount. The
  // time in the last case has the right shape, but February has no 30th.
  const std::vector<Case> cases = {
      {"a food not in the catalogue", "Lard,100,g,1,2026-03-01T08:00:00",
       "column 29 (food): 'Lard' is not a food of the catalogue"},
      {"an amount that is no number", "Pork,lots,g,1,2026-03-01T08:00:00",
       "(amount): 'lots' is not a number"},
      {"a unit that is none", "Pork,100,kg,1,2026-03-01T08:00:00", "'kg' is not a unit"},
      {"an own food with an amount", "Shake,100,,1,2026-03-01T08:00:00",
       "an own food's line has no amount"},
      {"a catalogue food without its amount", "Pork,,g,1,2026-03-01T08:00:00",
       "a catalogue food's line needs its amount"},
      {"details without a protein", "Pork,100,g,,2026-03-01T08:00:00",
       "a line's details need its protein"},
      {"details without a time", "Pork,100,g,1,", "need its food and the time it was added"},
      {"a time that is none", "Pork,100,g,1,2026-02-30T08:00:00",
       "'2026-02-30T08:00:00' is not a time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The names must be given, since without them the details are passed over and these faults
    // would not come up.
    const auto result = ExportReader::Csv(header + day + c.fields + "\r\n", kNames);
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->find(c.error), std::string::npos) << *result.error;
    EXPECT_NE(result.error->find("line 2, column "), std::string::npos) << *result.error;
    EXPECT_TRUE(result.days.empty());
  }
  const auto json = ExportReader::Json(
      R"([{"day_started": null, "day_cleared": "2026-03-01T22:10:00", "day_total": 1,
           "target": null, "lines": [{"text": "a", "protein": 1, "food": "Pork", "amount": 100,
           "unit": "g", "added": 7}]}])",
      kNames);
  ASSERT_TRUE(json.error);
  EXPECT_NE(json.error->find("a line's \"added\" must be a string or null"), std::string::npos)
      << *json.error;
}

TEST(ExportReaderTest, AMalformedFileIsNamedByLineAndColumn) {
  const std::string header = "day_started,day_cleared,line,text,day_total,target\r\n";
  // These are 21 characters, so what a case appends starts at column 22: in 1,a,lots the line
  // number is at 22, the text at 24 and the total at 26. A quote left open is reported where it
  // opens, at 24, and text after a closing quote where that text begins, at 27.
  const std::string day = ",2026-03-01T22:10:00,";
  struct Case {
    const char* name;
    bool json;
    std::string text;
    std::string error;
  };
  // For a value of the wrong kind, the JSON column is where reading stood once the value was
  // complete. A number ends only with the character after it, so the 5 at column 18 is reported at
  // 19; the text "1" ends with its own closing quote, at column 16. The file cut short is reported
  // at 23, one past its last character. The totals 1e39 and 1.5e300 are well formed but too large
  // for a 32-bit float.
  const std::vector<Case> cases = {
      {"no header", false, "a,b\r\n", "line 1, column 1: the header must begin"},
      {"a header of other columns", false, "day_started,day_cleared,line,words\r\n",
       "line 1, column 30: the header must begin"},
      {"a short row", false, header + day + "1,a\r\n", "line 2, column 1: the row has 4 fields"},
      {"a time that is none", false, header + "2026-02-30T08:00,,1,a,1,\r\n",
       "line 2, column 1 (day_started): '2026-02-30T08:00' is not a time"},
      {"a total that is no number", false, header + day + "1,a,lots,\r\n",
       "line 2, column 26 (day_total): 'lots' is not a number"},
      {"a total beyond 32 bits", false, header + day + "1,a,1e39,\r\n",
       "(day_total): '1e39' is not a number"},
      {"a target that is no number", false, header + day + "1,a,1, 5\r\n",
       "(target): ' 5' is not a number"},
      {"a line number out of turn", false, header + day + "1,a,1,\r\n" + day + "3,b,1,\r\n",
       "line 3, column 22 (line): '3' is not the line number 2"},
      {"a line of another day", false, header + day + "1,a,1,\r\n" + day + "2,b,7,\r\n",
       "line 3, column 22 (line): line 2 has other day fields"},
      {"a line without a number", false, header + day + ",a,1,\r\n",
       "(text): a row without a line number holds no line"},
      {"an open quote", false, header + day + "1,\"a,1,\r\n", "line 2, column 24: a quoted field"},
      {"text after a quote", false, header + day + "1,\"a\"b,1,\r\n",
       "line 2, column 27: text after the closing quote"},
      {"a quote inside a field", false, header + day + "1,a\"b,1,\r\n",
       "line 2, column 25: a quote inside an unquoted field"},
      {"a lone carriage return", false, header + day + "1,a,1,\rx\n",
       "a carriage return without a line feed"},
      {"an empty line between rows", false, header + day + "1,a,1,\r\n\r\n" + day + "1,b,1,\r\n",
       "line 3, column 1: the row has 1 fields"},
      {"not JSON", true, "day_started,day_cleared", "line 1, column 1: the JSON is malformed"},
      {"JSON cut short", true, "[{\"day_started\": null,\n \"day_cleared\": \"2026-",
       "line 2, column 23: the JSON is malformed (syntax error"},
      {"not an array", true, "{\"days\": []}", "line 1, column 1: the export is an array of days"},
      {"a day that is no object", true, "[[]]", "line 1, column 2: each day is an object"},
      {"a day without its clear", true,
       "[{\"day_started\": null, \"day_total\": 1, \"target\": null, \"lines\": []}]",
       "a day has no \"day_cleared\""},
      {"a time of the wrong kind", true,
       "[{\"day_started\": 5, \"day_cleared\": null, \"day_total\": 1, \"target\": null, "
       "\"lines\": []}]",
       "line 1, column 19: \"day_started\" must be a time"},
      {"a total that is text", true,
       "[{\"day_started\": null, \"day_cleared\": null,\n\"day_total\": \"1\", \"target\": null, "
       "\"lines\": []}]",
       "line 2, column 16: \"day_total\" must be a number or null"},
      {"a total beyond 32 bits in JSON", true,
       "[{\"day_started\": null, \"day_cleared\": null, \"day_total\": 1.5e300, \"target\": null, "
       "\"lines\": []}]",
       "'1.5e300' is beyond the 32-bit range"},
      {"lines that are no array", true,
       "[{\"day_started\": null, \"day_cleared\": null, \"day_total\": 1, \"target\": null, "
       "\"lines\": 3}]",
       "\"lines\" must be an array"},
      {"a line that is no object", true,
       "[{\"day_started\": null, \"day_cleared\": null, \"day_total\": 1, \"target\": null, "
       "\"lines\": [\"a\"]}]",
       "each line is an object"},
      {"a line without text", true,
       "[{\"day_started\": null, \"day_cleared\": null, \"day_total\": 1, \"target\": null, "
       "\"lines\": [{\"protein\": 1}]}]",
       "a line has no \"text\""},
      {"a protein that is text", true,
       "[{\"day_started\": null, \"day_cleared\": null, \"day_total\": 1, \"target\": null, "
       "\"lines\": [{\"text\": \"a\", \"protein\": \"1\"}]}]",
       "a line's \"protein\" must be a number or null"},
      {"text after the array", true, "[] []", "line 1, column 4: the JSON is malformed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = c.json ? ExportReader::Json(c.text) : ExportReader::Csv(c.text);
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->find(c.error), std::string::npos) << *result.error;
    EXPECT_EQ(result.error->find('\n'), std::string::npos) << "one line";
    // All or nothing: days read before the fault are not handed out, as in the case with the empty
    // line, where a good row comes first.
    EXPECT_TRUE(result.days.empty());
  }
}

}  // namespace

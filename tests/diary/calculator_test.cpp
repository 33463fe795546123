/*
 * Drives the calculator controller through a full screen built by the fixture and checks what it
 * shows, logs and stores. A typical test seeds the store, calls Build and runs a frame, types an
 * amount, calls a converter and runs another frame. An accepted amount sets the food's values,
 * adds a line to phraseList and raises show; the next frame makes the entry, recounts Ck1 and
 * saves. Checks on entries, total and stored lines therefore follow that frame. Tests that use a
 * store of their own put the fixture's back before theirs goes out of scope.
 */
#include "diary/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "diary/diary_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class CalculatorTest : public DiaryFixture {};

constexpr float kBig = 16777216.0f;  // 2^24: adding 1 to it is lost, adding 2 is not

struct TotalCase {
  const char* name;
  std::map<int, float> proteins;  // by food code
  float yourProteins;
  float stored;
  float expected;
};

// Each case is chosen so that another order of addition gives another total.
const TotalCase kTotalCases[] = {
    {"c1 adds from code 161 down", {{161, kBig}, {160, 1}, {159, 1}}, 0, 0, kBig},
    {"c7 starts with the own food and ends with 3,2,1,4..8", {{1, 1}, {8, 1}}, kBig, 0, kBig},
    {"the stored total joins c7 last", {{9, 1}, {10, 1}}, 0, kBig, kBig + 2},
    {"the partial sums add from c1 to c7", {{161, kBig}, {151, 1}, {142, 1}}, 0, 0, kBig},
    {"plain lines add up", {{3, 40.5f}, {2, 30}}, 0, 10, 80.5f},
};

// With code 161 holding kBig and codes 160 and 159 holding 1, going down gives kBig + 1 + 1, and
// each 1 is rounded away; going up would give kBig + 2. In the third case the two ones meet first
// and the stored kBig joins last, so the 2 survives.
TEST_F(CalculatorTest, RecomputationAddsInItsFixedOrder) {
  for (const TotalCase& test : kTotalCases) {
    SCOPED_TRACE(test.name);
    // Food values are class-wide, so without this the proteins of one case would be added into the
    // next.
    calculator::ResetClassValues();
    prefs.SetFloat("NumberOfProteins", test.stored);
    Build();
    Frame();
    c->yourProteins = test.yourProteins;
    for (const auto& [code, protein] : test.proteins) {
      *Catalogue::Find(code)->protein = protein;
    }
    c->phraseList.push_back("line");
    c->show = true;
    Frame();
    // Exact equality matters: EXPECT_FLOAT_EQ accepts a distance of four representable values,
    // which are 2 apart at 2^24, so it could not tell kBig from kBig + 2.
    EXPECT_EQ(calculator::Ck1, test.expected);
    EXPECT_EQ(prefs.GetFloat("NumberOfProteins"), test.expected);
  }
}

TEST_F(CalculatorTest, FirstStartStoresAndShowsAZeroTotal) {
  Build();
  Frame();
  EXPECT_EQ(Total(), " DAILY PROTEINS:0");
  ASSERT_TRUE(prefs.Find("NumberOfProteins").has_value());
  EXPECT_EQ(prefs.GetFloat("NumberOfProteins"), 0.0f);
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(Shown(), Lines{"firstCanvas"});
}

struct StoreCase {
  const char* name;
  std::map<std::string, std::string> lines;
  int count;
  Lines restored;
};

const StoreCase kStoreCases[] = {
    {"two lines in stored order", {{"ListItems0", "a"}, {"ListItems1", "b"}}, 2, {"a", "b"}},
    {"a count of 0 restores nothing", {{"ListItems0", "a"}}, 0, {}},
    {"a negative count restores nothing", {{"ListItems0", "a"}}, -3, {}},
    {"lines above the count stay unread", {{"ListItems0", "a"}, {"ListItems1", "b"}}, 1, {"a"}},
    {"missing lines below the count come back empty", {{"ListItems1", "b"}}, 3, {"", "b", ""}},
};

// The count decides how many keys are read, from ListItems0 up. A count of 3 with just ListItems1
// stored gives "", "b", "", so a gap keeps its place and later lines do not move up.
TEST_F(CalculatorTest, LoadListRestoresWhatTheCountSays) {
  for (const StoreCase& test : kStoreCases) {
    SCOPED_TRACE(test.name);
    MemoryPreferenceStore store;
    engine.GetServices().prefs = &store;
    for (const auto& [key, line] : test.lines) {
      store.SetString(key, line);
    }
    store.SetInt("Count", test.count);
    c = nullptr;
    Build();
    Frame();
    EXPECT_EQ(Entries(), test.restored);
    EXPECT_EQ(c->phraseList, test.restored);
    EXPECT_EQ(c->listitems, test.restored.empty() ? "" : test.restored.back());
    // The local store dies with this pass, and the end-of-frame hook commits whichever store the
    // services point to.
    engine.GetServices().prefs = &prefs;
  }
}

// Three lines fill ListItems0 to ListItems2, so the old ListItems4 lies past the count and stays
// untouched. An empty line gets a key too, and quotes, newlines and UTF-8 bytes come back
// unchanged.
TEST_F(CalculatorTest, SaveListWritesEveryLineAndLeavesHigherKeys) {
  prefs.SetString("ListItems4", "old");
  Build();
  Frame();
  c->phraseList = {"x", "", "quote \" and\nnewline, \xCE\xB5"};
  c->SaveList();
  EXPECT_EQ(prefs.GetInt("Count"), 3);
  EXPECT_EQ(prefs.GetString("ListItems2"), "quote \" and\nnewline, \xCE\xB5");
  EXPECT_TRUE(prefs.HasKey("ListItems1"));
  EXPECT_EQ(prefs.GetString("ListItems4"), "old");
}

// A count of the wrong kind or below zero cannot say how many lines exist, so none is shown, yet
// the two stored ones must survive. The next line has to land in ListItems2 with a count of 3;
// starting again at ListItems0 would overwrite the pork line.
TEST_F(CalculatorTest, ADamagedCountShowsNoLineAndTheNextSaveOverwritesNone) {
  const struct {
    const char* name;
    std::function<void(PreferenceStore&)> count;
    const char* logged;
  } cases[] = {
      {"a float", [](PreferenceStore& p) { p.SetFloat("Count", 2); }, "Count of 2 (a float)"},
      {"a text", [](PreferenceStore& p) { p.SetString("Count", "two"); }, "Count \"two\" (a text)"},
      {"a negative count", [](PreferenceStore& p) { p.SetInt("Count", -3); }, "Count of -3"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    MemoryPreferenceStore store;
    engine.GetServices().prefs = &store;
    store.SetString("ListItems0", "150gr of Pork=40.5gr of proteins");
    store.SetString("ListItems1", "Shake=20gr of proteins");
    test.count(store);
    const std::size_t earlier = Errors().size();
    c = nullptr;
    Build();
    Frame();
    EXPECT_TRUE(Entries().empty());
    ASSERT_EQ(Errors().size(), earlier + 1);
    const std::string logged = Errors().back();
    EXPECT_NE(logged.find(test.logged), std::string::npos) << logged;
    EXPECT_NE(logged.find("new lines go after the 2 stored"), std::string::npos) << logged;

    Type("porkinputField", "100");
    c->CanvasPorkgr();
    Frame();
    EXPECT_EQ(store.GetString("ListItems0"), "150gr of Pork=40.5gr of proteins");
    EXPECT_EQ(store.GetString("ListItems1"), "Shake=20gr of proteins");
    EXPECT_EQ(store.GetString("ListItems2"), "100gr of Pork=27gr of proteins");
    // Comparing a PrefValue checks the kind as well as the number, so a float or text count must
    // have become an int.
    EXPECT_EQ(store.Find("Count"), PrefValue(3));
    c->back();

    // The count is whole again: every stored line comes back.
    engine.LoadSceneNow("Diary");
    Frame();
    EXPECT_EQ(Entries(), (Lines{"150gr of Pork=40.5gr of proteins", "Shake=20gr of proteins",
                                "100gr of Pork=27gr of proteins"}));
    engine.GetServices().prefs = &prefs;
  }
}

// A store that notes every line key written, so a test sees what a save wrote.
class NotingStore : public MemoryPreferenceStore {
 public:
  // Count is saved as an int and does not pass through here. Keys are kept in the order they were
  // written.
  void SetString(const std::string& key, const std::string& value) override {
    written.push_back(key);
    MemoryPreferenceStore::SetString(key, value);
  }
  std::vector<std::string> written;
};

struct SaveCase {
  const char* name;
  std::function<void(DiaryLines&)> edit;
  Lines expectWritten;  // the line keys the save after the edit writes
};

TEST_F(CalculatorTest, SavingWritesOnlyChangedLinesAndLeavesTheStoreAsAFullSaveWould) {
  const SaveCase cases[] = {
      {"nothing changed", [](DiaryLines&) {}, {}},
      {"a line appended", [](DiaryLines& l) { l.push_back("e"); }, {"ListItems4"}},
      {"a line replaced", [](DiaryLines& l) { l.Replace(2, "C"); }, {"ListItems2", "ListItems3"}},
      {"the first line removed",
       [](DiaryLines& l) { l.erase(l.begin()); },
       {"ListItems0", "ListItems1", "ListItems2"}},
      {"a middle line removed", [](DiaryLines& l) { l.erase(l.begin() + 2); }, {"ListItems2"}},
      {"the last line removed", [](DiaryLines& l) { l.erase(l.begin() + 3); }, {}},
      {"a line put back in front",
       [](DiaryLines& l) { l.insert(l.begin(), "z"); },
       {"ListItems0", "ListItems1", "ListItems2", "ListItems3", "ListItems4"}},
      {"cleared, then two new",
       [](DiaryLines& l) {
         l.clear();
         l.push_back("x");
         l.push_back("y");
       },
       {"ListItems0", "ListItems1"}},
      {"a new list", [](DiaryLines& l) { l = Lines{"p"}; }, {"ListItems0"}},
  };
  for (const SaveCase& test : cases) {
    SCOPED_TRACE(test.name);
    NotingStore store;
    // Four lines, the third stored under a key of the wrong kind, and an old key past Count.
    store.SetString("ListItems0", "a");
    store.SetString("ListItems1", "b");
    store.SetInt("ListItems2", 7);
    store.SetString("ListItems3", "d");
    store.SetString("ListItems9", "old");
    store.SetInt("Count", 4);
    engine.GetServices().prefs = &store;
    c = nullptr;
    Build();
    Frame();
    ASSERT_EQ(c->phraseList, (Lines{"a", "b", "", "d"}));
    c->SaveList();  // the key that held no text is written back, as every save did
    store.written.clear();
    test.edit(c->phraseList);
    c->SaveList();
    EXPECT_EQ(store.written, test.expectWritten);
    // What a save of every line leaves: each line under its key, Count, the old keys kept.
    for (std::size_t i = 0; i < c->phraseList.size(); ++i) {
      EXPECT_EQ(store.Find("ListItems" + std::to_string(i)), PrefValue(c->phraseList[i])) << i;
    }
    EXPECT_EQ(store.GetInt("Count"), static_cast<int>(c->phraseList.size()));
    EXPECT_EQ(store.GetString("ListItems9"), "old");
    engine.GetServices().prefs = &prefs;
  }
}

// A float ends near 3.4e38. One own food of 3e38 fits, but a second would reach 6e38, and 3e38
// grams of pork would add 8.1e37 and reach 3.81e38, so both are refused. An amount of -1e38 lowers
// the total by 2.7e37 and is taken.
TEST_F(CalculatorTest, AProteinOrTotalPastAFloatIsRefusedLikeAnUnreadableAmount) {
  Build();
  Frame();
  Type("YourFoodinputField", "Huge");
  Type("YourProteinsinputField", "3e38");
  c->CanvasAddYourFoodGr();
  Frame();
  c->back();
  EXPECT_EQ(calculator::Ck1, 3e38f);

  // A second such line would make the total infinite: it is refused, and nothing changes.
  c->canvasAddYourFood->SetActive(true);
  engine.Invoke("button", [this] { c->CanvasAddYourFoodGr(); });
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("\"3e38\" is more protein than the day's total can count"),
            std::string::npos)
      << Errors()[0];
  EXPECT_EQ(c->phraseList.size(), 1u);
  EXPECT_FALSE(c->show);
  EXPECT_EQ(c->yourProteins, 0.0f);
  EXPECT_TRUE(c->canvasAddYourFood->ActiveSelf());

  // So is a catalogue amount whose line would, with the log line of an amount that is no number.
  c->canvasPork->SetActive(true);
  Type("porkinputField", "3e38");
  c->CanvasPorkgr();
  EXPECT_EQ(log.Lines().back(), "log: den douleuei");
  EXPECT_EQ(calculator::porkGrams, 0.0f);
  EXPECT_EQ(calculator::porkProteins, 0.0f);
  EXPECT_FALSE(c->show);
  Frame();
  EXPECT_EQ(calculator::Ck1, 3e38f);
  EXPECT_EQ(prefs.GetFloat("NumberOfProteins"), 3e38f);

  // A line of the other sign still counts.
  Type("porkinputField", "-1e38");
  c->CanvasPorkgr();
  Frame();
  EXPECT_EQ(calculator::Ck1, 3e38f - 2.7e37f);
}

// The refusal guards the step from a finite total to an infinite one. Here the total is infinite
// before the line comes, so the 27 is accepted and listed, and the total stays infinite.
TEST_F(CalculatorTest, ATotalStoredPastCountingStillTakesLines) {
  prefs.SetFloat("NumberOfProteins", std::numeric_limits<float>::infinity());
  Build();
  Frame();
  Type("porkinputField", "100");
  c->CanvasPorkgr();
  Frame();
  EXPECT_EQ(Entries(), Lines{"100gr of Pork=27gr of proteins"});
  EXPECT_TRUE(std::isinf(calculator::Ck1));
}

struct AmountCase {
  std::string typed;
  bool accepted;
  float grams;
  std::string line;
};

// The line is composed from the parsed number, not the typed text, so "0150" reads 150, and the
// protein is 0.27 times the grams: 150 gives 40.5. Text with no usable number, such as the 100000
// nines that overflow a float, adds no line and leaves the panel open.
TEST_F(CalculatorTest, PorkConverterParsesLenientlyAndComposesTheLine) {
  const AmountCase cases[] = {
      {"150", true, 150, "150gr of Pork=40.5gr of proteins"},
      {"0150", true, 150, "150gr of Pork=40.5gr of proteins"},
      {"150.0", true, 150, "150gr of Pork=40.5gr of proteins"},
      {"0", true, 0, "0gr of Pork=0gr of proteins"},
      {"-100", true, -100, "-100gr of Pork=-27gr of proteins"},
      {"abc", false, 0, ""},
      {"", false, 0, ""},
      {".", false, 0, ""},
      {std::string(100000, '9'), false, 0, ""},
  };
  Build();
  Frame();
  for (const AmountCase& test : cases) {
    SCOPED_TRACE(test.typed.substr(0, 10));
    // Marker values: a refusal must replace the 7 with 0 but leave the protein at 1.
    calculator::porkGrams = 7;
    calculator::porkProteins = 1;
    c->phraseList.clear();
    c->canvasPork->SetActive(true);
    c->canvasCalc->SetActive(false);
    Type("porkinputField", test.typed);
    c->CanvasPorkgr();
    EXPECT_EQ(calculator::porkGrams, test.grams);
    EXPECT_EQ(c->show, test.accepted);
    EXPECT_EQ(c->phraseList, test.accepted ? Lines{test.line} : Lines{});
    EXPECT_EQ(c->canvasPork->ActiveSelf(), !test.accepted);
    if (test.accepted) {
      EXPECT_EQ(calculator::t, 3);
      EXPECT_EQ(c->listitems, test.line);
    } else {
      EXPECT_EQ(calculator::porkProteins, 1.0f);
      EXPECT_EQ(log.Lines().back(), "log: den douleuei");
    }
    // It also lowers show; otherwise the refused "abc" would find the flag still up from "-100".
    Frame();  // the tick makes the accepted line's entry
  }
  // Each pass empties phraseList but not the entries on screen, so the five accepted amounts leave
  // five entries.
  EXPECT_EQ(Entries().size(), 5u);
}

TEST_F(CalculatorTest, ChickenJoinsItsStringAndLogs) {
  Build();
  Frame();
  Type("ChickeninputField", "100");
  c->ChickenCanvas();
  EXPECT_EQ(c->listitems, "100gr of Chicken=31gr of proteins");
  EXPECT_EQ(calculator::chickengrams, 100.0f);
  EXPECT_EQ(log.Lines().back(), "log: DIAFHMISEIS");
  Frame();
  EXPECT_EQ(Total(), " DAILY PROTEINS:31");
}

// Own food takes the protein as typed, with no factor. Unlike pork, which logs a plain line for
// "abc", it ends in an error, with the list and the show flag untouched.
TEST_F(CalculatorTest, OwnFoodParsesStrictlyAndKeepsAnyName) {
  Build();
  Frame();
  Type("YourFoodinputField", "Shake");
  Type("YourProteinsinputField", "abc");
  engine.Invoke("button", [this] { c->CanvasAddYourFoodGr(); });
  EXPECT_TRUE(c->phraseList.empty());
  EXPECT_FALSE(c->show);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("\"abc\" is not a number"), std::string::npos);

  Type("YourProteinsinputField", "20");
  c->firstCanvas->SetActive(false);
  c->canvasAddYourFood->SetActive(true);
  // A code left by another food must go back to 0, which no catalogue food uses.
  calculator::t = 5;
  c->CanvasAddYourFoodGr();
  EXPECT_EQ(c->listitems, "Shake=20gr of proteins");
  EXPECT_EQ(calculator::t, 0);
  EXPECT_EQ(Shown(), Lines{"canvasCalc"});
  Frame();
  EXPECT_EQ(Entries(), Lines{"Shake=20gr of proteins"});
  EXPECT_EQ(calculator::Ck1, 20.0f);
}

// The lines give 40.5 and 13.5, together 54. Going back clears the pork protein while the total
// keeps it, so neither the second back nor the next recount may count the first line again. The
// grams stay at 50.
TEST_F(CalculatorTest, TwoLinesWithBackBetweenAreEachCountedOnce) {
  Build();
  Frame();
  for (const char* grams : {"150", "50"}) {
    Type("porkinputField", grams);
    c->CanvasPorkgr();
    Frame();
    c->back();
    c->back();
  }
  EXPECT_EQ(calculator::Ck1, 54.0f);
  EXPECT_EQ(calculator::porkProteins, 0.0f);
  EXPECT_EQ(calculator::porkGrams, 50.0f);
  EXPECT_EQ(prefs.GetFloat("NumberOfProteins"), 54.0f);
  EXPECT_EQ(prefs.GetInt("Count"), 2);
  EXPECT_EQ(prefs.GetString("listitems"), "50gr of Pork=13.5gr of proteins");
}

// The panels and the food code change within the call, while the total, entries and stored values
// are checked after the next frame. Greek is selected, yet the cleared total has the English
// caption. Old line keys stay in the store, where a Count of 0 keeps them from being restored.
TEST_F(CalculatorTest, ResetClearsTheDayWithTheEnglishCaption) {
  strings.Put("el", "UI", "String2", " ΠΡΩΤΕΪΝΕΣ:");
  strings.SelectLanguage("el");
  Build();
  Frame();
  for (const char* grams : {"150", "100"}) {
    Type("porkinputField", grams);
    c->CanvasPorkgr();
    Frame();
    c->back();
  }
  EXPECT_EQ(Total(), " ΠΡΩΤΕΪΝΕΣ:67.5");
  c->allmhden();
  EXPECT_EQ(Shown(), Lines{"firstCanvas"});
  EXPECT_EQ(calculator::t, 0);
  Frame();
  EXPECT_FALSE(c->reset);
  EXPECT_EQ(Total(), " DAILY PROTEINS:0");
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(calculator::Ck1, 0.0f);
  EXPECT_EQ(prefs.GetFloat("NumberOfProteins"), 0.0f);
  EXPECT_EQ(prefs.GetInt("Count"), 0);
  EXPECT_EQ(prefs.GetString("ListItems1"), "100gr of Pork=27gr of proteins");

  // Counting starts from zero again: 10 grams give 2.7, where a leftover total would make it 70.2.
  Type("porkinputField", "10");
  c->CanvasPorkgr();
  Frame();
  EXPECT_EQ(calculator::Ck1, 2.7f);
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(CalculatorTest, ResetAndShowOnOneTickResetFirst) {
  Build();
  Frame();
  Type("porkinputField", "100");
  c->CanvasPorkgr();
  c->reset = true;
  Frame();
  EXPECT_EQ(calculator::Ck1, 0.0f);  // the reset cleared the protein before the recount
  EXPECT_TRUE(c->phraseList.empty());
  EXPECT_EQ(Entries().size(), 1u);  // the show still clones, over the emptied list
  EXPECT_EQ(prefs.GetInt("Count"), 0);
}

// The entry and the recount come before the label is written, the save and the lowering of show
// after it. An unset label therefore leaves a new entry and a total of 27, but no saved line and a
// flag that is still up.
TEST_F(CalculatorTest, UnsetTotalLabelEndsTheTickAtThatStep) {
  Build("Chickenproteins");
  EXPECT_EQ(Errors().size(), 1u);  // creation stops at the label, after storing the total
  EXPECT_TRUE(prefs.HasKey("NumberOfProteins"));
  Frame();
  Type("porkinputField", "100");
  c->CanvasPorkgr();
  Frame();
  EXPECT_EQ(Entries().size(), 1u);
  EXPECT_EQ(calculator::Ck1, calculator::porkProteins);
  EXPECT_TRUE(c->show);  // SaveList and the lowering of the flag come after the label
  EXPECT_EQ(prefs.GetInt("Count"), 0);
}

}  // namespace

// Removing a line and undoing it on the controller itself: the protein a line's own text
// shows, and an undone removal that brings the entry back as it was shown, also right after
// the line was added (while the food code still names its food).
#include "diary/diary_corrections.h"

#include "diary_fixture.h"

namespace {

class DiaryCorrectionsTest : public DiaryFixture {
 protected:
  void SetUp() override {
    DiaryFixture::SetUp();
    // Shown lines differ from the stored English ones, as in another language.
    strings.Put("root", "UI", "String5", "g Schweinefleisch");
    strings.Put("root", "UI", "String3", "g Protein");
    Build();
    corrections = c->GetGameObject().AddComponent<DiaryCorrections>();
    corrections->diary = c;
    corrections->removalBar = engine.CreateObject("removalBar", &*c->canvasCalc);
    corrections->clearBar = engine.CreateObject("clearBar", &*c->firstCanvas);
    c->observers.push_back(corrections);
    Frame();
  }
  void AddPork(const std::string& amount) {
    c->canvasPork->SetActive(true);
    Type("porkinputField", amount);
    c->CanvasPorkgr();
    Frame();
  }

  DiaryCorrections* corrections = nullptr;
};

TEST_F(DiaryCorrectionsTest, ALinesProteinIsTheNumberItShows) {
  struct Case {
    const char* line;
    std::optional<float> protein;
  } cases[] = {
      {"150gr of Pork=40.5gr of proteins", 40.5f},
      {"100gr of Chicken=31gr of proteins", 31.0f},
      {"Shake=20gr of proteins", 20.0f},
      {"=3gr of proteins", 3.0f},
      {"a=b=c=2.5gr of proteins", 2.5f},
      {"Big=1.5E+07gr of proteins", 1.5e7f},
      {"-100gr of Pork=-27gr of proteins", -27.0f},
      {"Shake=gr of proteins", std::nullopt},
      {"no number here", std::nullopt},
      {"Shake=20 gr of proteins!", std::nullopt},
      {"gr of proteins", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(corrections->ProteinFromLine(c.line), c.protein) << c.line;
  }
}

TEST_F(DiaryCorrectionsTest, AnUndoneRemovalBringsTheEntryBackAsItWasShown) {
  AddPork("150");
  c->back();
  AddPork("100");
  ASSERT_EQ(Entries(), (std::vector<std::string>{"150g Schweinefleisch=40.5g Protein",
                                                 "100g Schweinefleisch=27g Protein"}));
  // Right after a line, before leaving the diary: the food code still names pork.
  ASSERT_EQ(calculator::t, 3);
  corrections->RemoveEntry(*c->listItemFolder->Child(0));
  Frame();
  EXPECT_EQ(Entries(), std::vector<std::string>{"100g Schweinefleisch=27g Protein"});
  EXPECT_EQ(prefs.GetInt("Count"), 1);
  EXPECT_EQ(prefs.GetString("ListItems0"), "100gr of Pork=27gr of proteins");
  EXPECT_FLOAT_EQ(calculator::Ck1, 27);
  ASSERT_TRUE(corrections->Offering());
  corrections->Undo();
  Frame();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"150g Schweinefleisch=40.5g Protein",
                                                 "100g Schweinefleisch=27g Protein"}));
  EXPECT_EQ(c->phraseList, (std::vector<std::string>{"150gr of Pork=40.5gr of proteins",
                                                     "100gr of Pork=27gr of proteins"}));
  EXPECT_EQ(prefs.GetFloat("NumberOfProteins"), 40.5f + 27.0f);
  EXPECT_EQ(prefs.GetString("ListItems1"), "100gr of Pork=27gr of proteins");
  EXPECT_FALSE(corrections->Offering());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DiaryCorrectionsTest, AnEntryWithNoLineBehindItGoesAlone) {
  AddPork("150");
  // An entry made when a clear and a line met in one tick: no line of the day behind it.
  engine.Instantiate(*c->listItem, &*c->listItemFolder);
  Frame();
  ASSERT_EQ(c->listItemFolder->ChildCount(), 2u);
  corrections->RemoveEntry(*c->listItemFolder->Child(1));
  Frame();
  EXPECT_EQ(Entries(), std::vector<std::string>{"150g Schweinefleisch=40.5g Protein"});
  EXPECT_EQ(prefs.GetInt("Count"), 1);
  EXPECT_FALSE(corrections->Offering());
}

}  // namespace

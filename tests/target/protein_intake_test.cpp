/*
 * Presses the questionnaire's named operations in order and checks which panel is open, which
 * terms are stored and what the result label says. The fixture builds seven panels, two input
 * fields and a label by hand and wires them to the component, so no screen layout is involved. The
 * target under test is weight times an activity factor, plus a sex term and a goal term. Several
 * of these terms are class-wide, so the tests also check what Back clears and what a new answer
 * replaces.
 */
#include "target/protein_intake.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "target/target_fixture.h"

namespace {

class ProteinIntakeTest : public TargetFixture {
 protected:
  ProteinIntakeTest() {
    // Every panel is closed first and the front one opened afterwards, so a run starts with the
    // first canvas alone.
    for (const char* name : kPanels) {
      panels.push_back(engine.CreateObject(name));
      panels.back()->SetActive(false);
    }
    panels.front()->SetActive(true);
    GameObject* holder = engine.CreateObject("intake");
    intake = holder->AddComponent<ProteinIntake>();
    ageInput = engine.CreateObject("ageInput", holder)->AddComponent<InputField>();
    weightInput = engine.CreateObject("weightInput", holder)->AddComponent<InputField>();
    resultText = engine.CreateObject("ProteinIntakeText", holder)->AddComponent<Label>();
    // The indices follow the order of kPanels, so reordering the names there without changing
    // these lines ties panels to the wrong fields.
    intake->FirstCanvas = panels[0];
    intake->firstQuestion = panels[1];
    intake->Age = panels[2];
    intake->Weight = panels[3];
    intake->Activity = panels[4];
    intake->Goal = panels[5];
    intake->Result = panels[6];
    // This field differs from the one above only in case; both have to point to the same first
    // panel.
    intake->firstcanvas = panels[0];
    intake->ageInput = ageInput;
    intake->weightInput = weightInput;
    intake->ProteinIntakeText = resultText;
  }

  // Presses as a button does, so a failing step is caught and logged by the engine.
  void Answer(const std::string& operation) {
    // The lookup stays outside Invoke: at() throws for an unknown name, so a misspelt operation
    // fails the test instead of ending as a logged step.
    const auto& method = ProteinIntake::Operations().at(operation);
    engine.Invoke(operation, [this, &method] { std::invoke(method, intake); });
  }

  // Runs one questionnaire from the first canvas to the result. Each field is filled before the
  // press that reads it. The pass stops on Result, so a caller who wants another one answers Back
  // first.
  void Pass(const std::string& sex, const std::string& age, const std::string& weight,
            const std::string& activity, const std::string& goal) {
    Answer("FirstQuestion");
    Answer(sex);
    ageInput->SetText(age);
    Answer("age");
    weightInput->SetText(weight);
    Answer("weight");
    Answer(activity);
    Answer(goal);
  }

  // Lists the open panels in kPanels order. Comparing it with a single name therefore also proves
  // that the other six are closed.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (GameObject* panel : panels) {
      if (panel->ActiveSelf()) {
        names.push_back(panel->Name());
      }
    }
    return names;
  }

  static constexpr std::array<const char*, 7> kPanels{
      "FirstCanvas", "firstQuestion", "Age", "Weight", "Activity", "Goal", "Result"};
  std::vector<GameObject*> panels;
  ProteinIntake* intake = nullptr;
  InputField* ageInput = nullptr;
  InputField* weightInput = nullptr;
  Label* resultText = nullptr;
};

// The expected values follow weight * factor + sex + goal, with factors 0.8, 1.2, 1.8 and 2, -10
// for female and +10 for a goal. Moderate activity, female, with a goal: 70 * 1.8 = 126, then -10
// and +10 give 126 again.
TEST_F(ProteinIntakeTest, TargetsForSeventyKilograms) {
  struct Case {
    const char* activity;
    const char* sex;
    const char* goal;
    float target;
    const char* text;
  };
  // Four activities, two sexes and two goals give all sixteen combinations.
  const Case cases[] = {
      {"NOactivity", "ageMale", "Nogoal", 56, "56Grams"},
      {"NOactivity", "ageMale", "goal", 66, "66Grams"},
      {"NOactivity", "ageFemale", "Nogoal", 46, "46Grams"},
      {"NOactivity", "ageFemale", "goal", 56, "56Grams"},
      {"lightactivity", "ageMale", "Nogoal", 84, "84Grams"},
      {"lightactivity", "ageMale", "goal", 94, "94Grams"},
      {"lightactivity", "ageFemale", "Nogoal", 74, "74Grams"},
      {"lightactivity", "ageFemale", "goal", 84, "84Grams"},
      {"Moderateactivity", "ageMale", "Nogoal", 126, "126Grams"},
      {"Moderateactivity", "ageMale", "goal", 136, "136Grams"},
      {"Moderateactivity", "ageFemale", "Nogoal", 116, "116Grams"},
      {"Moderateactivity", "ageFemale", "goal", 126, "126Grams"},
      {"Hardactivity", "ageMale", "Nogoal", 140, "140Grams"},
      {"Hardactivity", "ageMale", "goal", 150, "150Grams"},
      {"Hardactivity", "ageFemale", "Nogoal", 130, "130Grams"},
      {"Hardactivity", "ageFemale", "goal", 140, "140Grams"},
  };
  // One pass after another, each ended by Back, so a term left over from the pass before
  // would show in the next row.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activity) + " " + c.sex + " " + c.goal);
    Pass(c.sex, "30", "70", c.activity, c.goal);
    EXPECT_EQ(ProteinIntake::proteins, c.target);
    EXPECT_EQ(resultText->Text(), c.text);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Result"});
    Answer("Back");
    EXPECT_EQ(Shown(), std::vector<std::string>{"FirstCanvas"});
  }
  // A step that failed inside Invoke would have left a line, so an empty log shows that all the
  // passes ran through.
  EXPECT_TRUE(log.Lines().empty());
}

// The label shows the 32-bit result, rounding included: 65.3 * 1.2 is 78.36 on paper but appears
// as 78.36001. Zero and negative weights are accepted and simply calculated: 0 * 0.8 - 10 and -5 *
// 2 both give -10.
TEST_F(ProteinIntakeTest, TargetsInThirtyTwoBitFloats) {
  struct Case {
    const char* sex;
    const char* weight;
    const char* activity;
    const char* goal;
    const char* text;
  };
  const Case cases[] = {
      {"ageMale", "65.3", "lightactivity", "Nogoal", "78.36001Grams"},
      {"ageFemale", "0", "NOactivity", "Nogoal", "-10Grams"},
      {"ageFemale", "60", "Hardactivity", "goal", "120Grams"},
      {"ageMale", "-5", "Hardactivity", "Nogoal", "-10Grams"},
      {"ageMale", "0.5", "NOactivity", "Nogoal", "0.4Grams"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    Pass(c.sex, "30", c.weight, c.activity, c.goal);
    EXPECT_EQ(resultText->Text(), c.text);
    Answer("Back");
  }
  Pass("ageMale", "30", "65.3", "lightactivity", "Nogoal");
  // Both factors are float literals, so the product is rounded just as the component's is and can
  // be compared exactly.
  EXPECT_EQ(ProteinIntake::proteins, 65.3f * 1.2f);
}

TEST_F(ProteinIntakeTest, AgeIsKeptButDoesNotEnterTheTarget) {
  Pass("ageMale", "30", "70", "NOactivity", "Nogoal");
  const float first = ProteinIntake::proteins;
  Answer("Back");
  Pass("ageMale", "75", "70", "NOactivity", "Nogoal");
  EXPECT_EQ(ProteinIntake::proteins, first);
  EXPECT_EQ(intake->agep, 75);
  EXPECT_EQ(ProteinIntake::agey, 75);
  EXPECT_EQ(intake->ageText, "75");
}

// A refused entry logs one line, leaves its panel open and keeps the number accepted before.
// Trailing letters count as unreadable too, so "70kg" is not taken as 70.
TEST_F(ProteinIntakeTest, UnreadableNumbersStayOnTheirPanel) {
  struct Case {
    const char* operation;
    const char* panel;
    const char* text;
  };
  const Case cases[] = {
      {"age", "Age", "abc"},           {"age", "Age", ""},           {"weight", "Weight", ""},
      {"weight", "Weight", "seventy"}, {"weight", "Weight", "70kg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " '" + c.text + "'");
    const bool isAge = std::string(c.operation) == "age";
    InputField* field = isAge ? ageInput : weightInput;
    // These are references, not copies, so the checks at the end see what the presses have
    // changed.
    const float& parsed = isAge ? ProteinIntake::agey : ProteinIntake::weightkg;
    const float& accepted = isAge ? intake->agep : intake->weightp;
    const std::string& read = isAge ? intake->ageText : intake->weightText;
    for (GameObject* panel : panels) {
      panel->SetActive(panel->Name() == c.panel);
    }
    // A good answer comes first: without the 42, an accepted value that survives could not be told
    // from one that was never set.
    field->SetText("42");
    Answer(c.operation);
    ASSERT_EQ(accepted, 42);
    // The good answer moved on to the next panel, so the starting panel is opened again for the
    // bad one.
    for (GameObject* panel : panels) {
      panel->SetActive(panel->Name() == c.panel);
    }
    // Created only now, so that it holds the lines of the failing press alone.
    LogCapture attempt;
    field->SetText(c.text);
    Answer(c.operation);
    EXPECT_EQ(attempt.Lines(), std::vector<std::string>{"log: den douleuei"});
    EXPECT_EQ(Shown(), std::vector<std::string>{c.panel});
    // The two numbers part here: the parsed one falls from 42 to 0, while the accepted one stays.
    // The text read is stored even when it is refused.
    EXPECT_EQ(parsed, 0);
    EXPECT_EQ(accepted, 42);
    EXPECT_EQ(read, c.text);
  }
}

// Each row opens one panel by hand and presses one operation, so a wrong step shows up in its own
// row instead of upsetting a whole pass.
TEST_F(ProteinIntakeTest, EachAnswerMovesBetweenItsPanels) {
  struct Case {
    const char* operation;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"FirstQuestion", "FirstCanvas", "firstQuestion"},
      {"ageMale", "firstQuestion", "Age"},
      {"ageFemale", "firstQuestion", "Age"},
      {"NOactivity", "Activity", "Goal"},
      {"lightactivity", "Activity", "Goal"},
      {"Moderateactivity", "Activity", "Goal"},
      {"Hardactivity", "Activity", "Goal"},
      {"Nogoal", "Goal", "Result"},
      {"goal", "Goal", "Result"},
      {"Back", "Result", "FirstCanvas"},
      {"MFback", "firstQuestion", "FirstCanvas"},
      {"AgeBack", "Age", "firstQuestion"},
      {"WeightBack", "Weight", "Age"},
      {"ActivityBack", "Activity", "Weight"},
      {"GoalBack", "Goal", "Activity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    for (GameObject* panel : panels) {
      panel->SetActive(panel->Name() == c.from);
    }
    Answer(c.operation);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.to});
  }
  // The fifteen rows above plus age and weight, which need a readable field and are tested
  // elsewhere. A new operation breaks this count until it is given a row or a test.
  EXPECT_EQ(ProteinIntake::Operations().size(), 17u);
}

TEST_F(ProteinIntakeTest, BackAnswersKeepEarlierAnswers) {
  // Female, back, male: the sex term goes back to 0.
  Answer("FirstQuestion");
  Answer("ageFemale");
  EXPECT_EQ(ProteinIntake::agefemale, -10);
  Answer("AgeBack");
  EXPECT_EQ(ProteinIntake::agefemale, -10);
  Answer("ageMale");
  ageInput->SetText("30");
  Answer("age");
  weightInput->SetText("70");
  Answer("weight");
  Answer("Hardactivity");
  // Back from the goal keeps the activity until it is answered again.
  Answer("GoalBack");
  EXPECT_EQ(ProteinIntake::activityp, 2.0f);
  Answer("NOactivity");
  Answer("Nogoal");
  // 70 * 0.8 = 56. A sex term left at -10 would give 46, and an activity factor left at 2 would
  // give 140.
  EXPECT_EQ(resultText->Text(), "56Grams");
}

TEST_F(ProteinIntakeTest, GoalThenBackThenNoGoalAddsNoGoalTerm) {
  Pass("ageMale", "30", "70", "NOactivity", "goal");
  EXPECT_EQ(ProteinIntake::goalp, 10);
  EXPECT_EQ(resultText->Text(), "66Grams");
  Answer("Back");
  Answer("FirstQuestion");
  Answer("ageMale");
  // Back leaves the typed texts in the fields, so age and weight are pressed without typing. The
  // weight press is still needed, because Back has set the accepted weight to 0.
  Answer("age");
  Answer("weight");
  Answer("NOactivity");
  Answer("Nogoal");
  EXPECT_EQ(resultText->Text(), "56Grams");
}

// Back resets what enters the next sum: accepted weight, activity, goal and sex term. The finished
// target has to survive, since other displays read it from the class-wide value.
TEST_F(ProteinIntakeTest, BackClearsTheTermsAndKeepsTheRest) {
  Pass("ageFemale", "41", "65.3", "Moderateactivity", "goal");
  const float target = ProteinIntake::proteins;
  const std::string shownText = resultText->Text();
  Answer("Back");
  EXPECT_EQ(intake->weightp, 0);
  EXPECT_EQ(ProteinIntake::activityp, 0);
  EXPECT_EQ(ProteinIntake::goalp, 0);
  EXPECT_EQ(ProteinIntake::agefemale, 0);
  EXPECT_EQ(ProteinIntake::proteins, target);
  EXPECT_EQ(resultText->Text(), shownText);
  EXPECT_EQ(intake->agep, 41);
  EXPECT_EQ(ProteinIntake::agey, 41);
  // The parsed weight remains although the accepted weight is 0 by now, so the two must not be
  // used for one another.
  EXPECT_EQ(ProteinIntake::weightkg, 65.3f);
  EXPECT_EQ(intake->ageText, "41");
  EXPECT_EQ(intake->weightText, "65.3");
  EXPECT_EQ(ageInput->Text(), "41");
  EXPECT_EQ(weightInput->Text(), "65.3");
}

// The target is stored and the result panel opened before the label is written, so a missing label
// costs the text but neither of those.
TEST_F(ProteinIntakeTest, UnsetResultLabelEndsTheAnswerAfterTheTarget) {
  intake->ProteinIntakeText = nullptr;
  Pass("ageMale", "30", "70", "NOactivity", "Nogoal");
  EXPECT_EQ(ProteinIntake::proteins, 56);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Result"});
  const auto lines = log.Lines();
  // Stops the test unless there is exactly one line, because the next check reads the first
  // element.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ProteinIntakeText"), std::string::npos) << lines[0];
}

}  // namespace

/*
 * Builds the real questionnaire layout under a main panel and uses it as a person would, through
 * shown buttons and input fields. It checks that the layout's objects, operations and displays are
 * joined correctly, while the arithmetic behind them is tested with the component itself. Each
 * press is followed by a frame, so that displays have caught up before the next check. The main
 * panel also carries a progress ring, which reads a day total owned by the fixture.
 */
#include "app/target_layout.h"

#include <string>
#include <vector>

#include "app/layout_kit.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "target/game_ui.h"
#include "target/target_fixture.h"

namespace {

class TargetLayoutTest : public TargetFixture {
 protected:
  TargetLayoutTest() {
    mainPanel = layout::MakePanel(engine, nullptr, "firstCanvas", true);
    // The layout gets the address of total, not its value, so a test can change the day total
    // later by plain assignment.
    BuildTargetLayout(engine, mainPanel, &total);
    engine.RunFrame(0.02);
  }

  // As a user presses: the one shown, interactable button of that name.
  void Press(const std::string& name) {
    std::vector<Button*> found;
    for (GameObject* object : engine.FindAll(name)) {
      Button* button = object->GetComponent<Button>();
      if (button && button->interactable && object->IsShown()) {
        found.push_back(button);
      }
    }
    // Hidden or disabled buttons of the same name do not count, but two usable ones are an error.
    // A failed ASSERT leaves only this helper; the test itself goes on.
    ASSERT_EQ(found.size(), 1u) << name;
    found.front()->Press();
    engine.RunFrame(0.02);
  }

  void Type(const std::string& name, const std::string& text) {
    GameObject* object = engine.Find(name);
    ASSERT_TRUE(object && object->IsShown()) << name;
    object->GetComponent<InputField>()->SetText(text);
  }

  // Reads the label whether or not it is shown, so visibility needs its own check. The name must
  // belong to an object with a Label.
  std::string Text(const std::string& name) const {
    return engine.Find(name)->GetComponent<Label>()->Text();
  }

  std::vector<std::string> ShownPanels() const {
    std::vector<std::string> names;
    engine.ForEachObject([&](GameObject& object) {
      if (object.GetComponent<Panel>() && object.IsShown()) {
        names.push_back(object.Name());
      }
    });
    return names;
  }

  float total = 0;
  GameObject* mainPanel = nullptr;
};

TEST_F(TargetLayoutTest, QuestionnaireRunsFromTheMainPanelAndBack) {
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"FirstQuestion", "firstQuestion"},
      {"ageFemale", "Age"},
      {"age", "Weight"},
      {"weight", "Activity"},
      {"Hardactivity", "Goal"},
      {"goal", "Result"},
  };
  // The fields are filled only once their panels are open, since Type insists on a shown object.
  for (const auto& [button, panel] : steps) {
    if (button == "age") {
      Type("ageInput", "30");
    }
    if (button == "weight") {
      Type("weightInput", "60");
    }
    Press(button);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{panel}) << button;
  }
  // 60 * 2 = 120, with -10 for female and +10 for the goal cancelling out.
  EXPECT_EQ(Text("ProteinIntakeText"), "120Grams");

  // Each animated display shows from the first press of its own button on.
  EXPECT_FALSE(engine.Find("Text")->IsShown());
  EXPECT_FALSE(engine.Find("numberText")->IsShown());
  Press("setvalue");
  EXPECT_TRUE(engine.Find("Text")->IsShown());
  EXPECT_FALSE(engine.Find("numberText")->IsShown());
  EXPECT_EQ(Text("Text"), "4.00");  // the first step, inside the press
  Frames(60, 0.02);
  EXPECT_EQ(Text("Text"), "120.00");
  Press("setNumber");
  EXPECT_TRUE(engine.Find("numberText")->IsShown());
  // Thirty frames leave some room: at 0.02 s a step is 120 * 2 * 0.02 = 4.8, so the count needs
  // 25.
  Frames(30, 0.02);
  EXPECT_EQ(Text("numberText"), "120 Grams");

  Press("Back");
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"firstCanvas"});
}

TEST_F(TargetLayoutTest, EveryAnswerHasItsButton) {
  for (const auto& [operation, method] : ProteinIntake::Operations()) {
    // Names are matched with their case. The button "age" and the panel "Age" are different
    // objects, and so are "goal" and "Goal"; giving a panel the exact name of an operation would
    // break this count.
    std::vector<GameObject*> objects = engine.FindAll(operation);
    ASSERT_EQ(objects.size(), 1u) << operation;
    Button* button = objects.front()->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << operation;
    EXPECT_EQ(button->Operation(), operation);
  }
  for (const char* field : {"ageInput", "weightInput"}) {
    auto* input = engine.Find(field)->GetComponent<InputField>();
    EXPECT_EQ(input->kind, InputKind::Number) << field;
    // Has to hold before the confirm buttons are followed below.
    ASSERT_TRUE(input->confirm) << field;
  }
  EXPECT_EQ(engine.Find("ageInput")->GetComponent<InputField>()->confirm->Operation(), "age");
  EXPECT_EQ(engine.Find("weightInput")->GetComponent<InputField>()->confirm->Operation(), "weight");
}

TEST_F(TargetLayoutTest, RingOnTheMainPanelFollowsTheDayTotal) {
  for (const char* name : {"CircleImage", "FxHolder", "textprogress"}) {
    GameObject* object = engine.Find(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_TRUE(object->IsShown()) << name;
  }
  EXPECT_EQ(Text("textprogress"), "0 OF 0GRAMS");
  EXPECT_FLOAT_EQ(engine.Find("CircleImage")->GetComponent<Image>()->FillAmount(), 0);

  total = 45.7f;
  ProteinIntake::proteins = 150;
  // The ring picks up the new total and target during a frame, not at the assignment.
  engine.RunFrame(0.02);
  // The fraction is cut off, not rounded: 45.7 appears as 45.
  EXPECT_EQ(Text("textprogress"), "45 OF 150GRAMS");
  EXPECT_FLOAT_EQ(engine.Find("CircleImage")->GetComponent<Image>()->FillAmount(), 1);
  EXPECT_FLOAT_EQ(engine.Find("FxHolder")->Rotation(), -45.7f);
  // The holder turns about the ring's centre: its marker keeps its distance from it.
  GameObject* holder = engine.Find("FxHolder");
  GameObject* circle = engine.Find("CircleImage");
  // Half the size is added to the circle's position to get its middle, which is where the holder
  // must sit.
  const Vector3 centre =
      circle->Position() + Vector3{circle->Size().width / 2, circle->Size().height / 2, 0};
  EXPECT_FLOAT_EQ(holder->Position().x, centre.x);
  EXPECT_FLOAT_EQ(holder->Position().y, centre.y);
  ASSERT_EQ(holder->ChildCount(), 1u);
}

}  // namespace

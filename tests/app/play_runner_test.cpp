/*
 * Runs play scripts against a small hand-built scene in a headless app and compares the whole of
 * what they print. Each call of Play creates an app on the test's directory, registers the scene
 * and the press counter, starts the scene and feeds the script to a PlayRunner. Buttons call the
 * handlers of Tally, which reach the other objects through references filled while the scene is
 * built. Answers and log lines share one stream, so their order is checked too, while script
 * errors go to a second one.
 */
#include "app/play_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/app_runtime.h"
#include "app/class_values.h"
#include "app/layout_kit.h"
#include "platform/log/log.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"

namespace {

// A small scene: two panels, a counter button, a field whose confirm copies its text into a
// label, a ring image, a turned holder and a scrollable list with two rows.
class Tally : public Component {
 public:
  // Static, so that it can be registered as a value before the scene exists. It outlives every
  // app, so SetUp has to set it back to zero.
  static inline int presses = 0;
  Ref<InputField> field{"field"};
  Ref<Label> echo{"echo"};
  Ref<GameObject> second{"second"};
  Ref<GameObject> first{"first"};
  // Never assigned by BuildTestScene, so that Broken has an unset reference to use; the name in
  // braces is the one that the logged error shows.
  Ref<Label> missing{"missing"};

  void Press() { ++presses; }
  void Copy() { echo->SetText(field->Text()); }
  void Next() {
    first->SetActive(false);
    second->SetActive(true);
  }
  // The count goes up before the unset reference is used: a count of 1 afterwards shows that the
  // handler ran up to that point.
  void Broken() {
    ++presses;
    missing->SetText("never");
  }
  // The app quits at the end of the frame, so script commands after the next step are not run.
  void Leave() { GetEngine().RequestQuit(); }
  // The names given to the buttons in BuildTestScene are the keys of this table.
  static const std::map<std::string, void (Tally::*)()>& Operations() {
    static const std::map<std::string, void (Tally::*)()> table = {{"Press", &Tally::Press},
                                                                   {"Copy", &Tally::Copy},
                                                                   {"Next", &Tally::Next},
                                                                   {"Broken", &Tally::Broken},
                                                                   {"Leave", &Tally::Leave}};
    return table;
  }
};

void BuildTestScene(Engine& engine) {
  GameObject* first = layout::MakePanel(engine, nullptr, "first", true);
  GameObject* second = layout::MakePanel(engine, nullptr, "second", false);
  auto* tally = engine.CreateObject("tally")->AddComponent<Tally>();
  tally->first = first;
  tally->second = second;
  layout::MakeBoundButton(engine, first, tally, "Press", {0, 0, 100, 48}, "Press");
  layout::MakeBoundButton(engine, first, tally, "Next", {0, 50, 100, 48}, "Next");
  layout::MakeBoundButton(engine, first, tally, "Broken", {0, 100, 100, 48}, "Broken");
  Button* off = layout::MakeButton(engine, first, "off", {0, 150, 100, 48}, "Off");
  // Bound to Press although it cannot be used, so a click that wrongly got through would show in
  // the count.
  layout::Bind(off, tally, "Press");
  off->interactable = false;
  tally->field = layout::MakeInput(engine, second, "field", {0, 0, 200, 48}, "", InputKind::Text);
  layout::MakeBoundButton(engine, second, tally, "Copy", {0, 50, 100, 48}, "Copy");
  layout::MakeBoundButton(engine, second, tally, "Leave", {0, 100, 100, 48}, "Leave");
  tally->echo = layout::MakeLabel(engine, second, "echo", {0, 150, 200, 48}, "", 16);
  auto* ring =
      layout::MakeObject(engine, second, "ring", {0, 200, 100, 100})->AddComponent<Image>();
  ring->SetFillAmount(0.25f);
  layout::MakeObject(engine, second, "holder", {50, 250, 0, 0})->SetRotation(-45.7f);
  // The list lies at 0 in a viewport at 300, so its position is reported as 300; scrolling by -54
  // makes that 246.
  GameObject* viewport = layout::MakeObject(engine, second, "viewport", {0, 300, 360, 40});
  GameObject* list = layout::MakeObject(engine, viewport, "list", {0, 0, 360, 0});
  list->AddComponent<ScrollView>();
  // Both rows have the same name on purpose: "count row" answers 2, and "text row" is refused as
  // ambiguous.
  layout::MakeLabel(engine, list, "row", {}, "one", 16);
  layout::MakeLabel(engine, list, "row", {}, "two", 16);
}

class PlayRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("play-runner-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended early may have left under the same name.
    std::filesystem::remove_all(dir);
    previous = Log::SetSink([this](LogLevel level, std::string_view line) {
      out << (level == LogLevel::Info ? "log: " : "error: ") << line << '\n';
    });
    Tally::presses = 0;
  }
  void TearDown() override {
    // The sink writes to this fixture's stream, so it has to be replaced before the fixture is
    // destroyed.
    Log::SetSink(previous);
    std::filesystem::remove_all(dir);
  }

  // Gives the runner's status, 0 for a script that ran and 2 for a script error, or -1 when no app
  // could be created. The app is gone on return, but the directory and both streams keep their
  // contents for the next call.
  int Play(const std::string& script) {
    AppOptions options;
    options.dataDirectory = dir.string();
    options.locale = "en";
    options.headless = true;
    std::string error;
    auto app = AppRuntime::Create(options, &error);
    EXPECT_TRUE(app) << error;
    if (!app) {
      return -1;
    }
    // The scene and the value have to be registered before Start, which loads the scene by this
    // name.
    app->GetEngine().Scenes().Add("Test", BuildTestScene);
    app->Values().AddStatic("Tally.presses", &Tally::presses);
    app->Start("Test");
    PlayRunner runner(*app, out);
    std::istringstream in(script);
    return runner.Run(in, errors);
  }

  std::filesystem::path dir;
  std::ostringstream out;
  std::ostringstream errors;
  Log::Sink previous;
};

TEST_F(PlayRunnerTest, DrivesTheSceneAsAUserWould) {
  // Commands that act, such as press, type, step and scroll, print nothing; only questions give a
  // line of output. The typed text keeps its quotes and its #, which starts a comment only at the
  // front of a line.
  const int status = Play(
      "shown\n"
      "press Press\n"
      "interactable off\n"
      "interactable Press\n"
      "press Next\n"
      "shown\n"
      "type field Shake \"x\" #1\n"
      "press Copy\n"
      "text echo\n"
      "text field\n"
      "value Tally.presses\n"
      "fill ring\n"
      "rotation holder\n"
      "step\n"
      "children list\n"
      "count row\n"
      "position list\n"
      "scroll list -54\n"
      "position list\n"
      "press Leave\n"
      "step 5\n"
      "text echo\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(out.str(),
            "shown=first\n"
            "off=false\n"
            "Press=true\n"
            "shown=second\n"
            "echo=Shake \"x\" #1\n"
            "field=Shake \"x\" #1\n"
            "Tally.presses=1\n"
            "ring=0.25\n"
            "holder=-45.7\n"
            "list[0]=one\n"
            "list[1]=two\n"
            "row#=2\n"
            "list=0 300 0\n"
            "list=0 246 0\n");  // the app quit at the end of the frame: the rest is not run
}

TEST_F(PlayRunnerTest, ScriptErrorsStopWithTheLineAndWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"press off\n", "script error: line 1: no shown, interactable button 'off'\n"},
      {"press Copy\n", "script error: line 1: no shown, interactable button 'Copy'\n"},
      {"\n# note\ntype field x\n", "script error: line 3: no shown input field 'field'\n"},
      {"text nowhere\n", "script error: line 1: no object named 'nowhere'\n"},
      {"text row\n", "script error: line 1: ambiguous name 'row' (2 objects, 0 shown)\n"},
      {"fill holder\n", "script error: line 1: 'holder' is not an image\n"},
      {"scroll list\n", "script error: line 1: 'scroll' takes 2 arguments\n"},
      {"ad closed\n", "script error: line 1: no ad is shown\n"},
      {"ad loaded\n", "script error: line 1: no ad load is pending\n"},
      {"click field\n", "script error: line 1: 'field' is not shown\n"},
      {"key F1\n", "script error: line 1: no key named 'F1'\n"},
      {"key\n", "script error: line 1: 'key' takes 1 argument\n"},
  };
  for (const auto& [script, message] : cases) {
    SCOPED_TRACE(script);
    errors.str("");
    EXPECT_EQ(Play(script), 2);
    EXPECT_EQ(errors.str(), message);
    // Play leaves the data directory behind, and the next script should start from an empty one.
    std::filesystem::remove_all(dir);
  }
}

TEST_F(PlayRunnerTest, ClicksKeysAndTypedTextGoThroughTheWindowsInputLogic) {
  // Backspace turns "Shake #12" into "Shake #1", Tab moves the focus from the field to the Copy
  // button, and Space presses it, which puts the text in echo. Shift+Tab then goes back to the
  // field.
  const int status = Play(
      "click Press\n"
      "click off\n"
      "value Tally.presses\n"
      "click Next\n"
      "click field\n"
      "focus\n"
      "keys Shake #12\n"
      "key Backspace\n"
      "key Tab\n"
      "focus\n"
      "key Space\n"
      "text echo\n"
      "key Shift+Tab\n"
      "step\n"
      "focus\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(out.str(),
            "Tally.presses=1\n"  // a click on a button that is not interactable does nothing
            "focus=field\n"
            "focus=Copy\n"
            "echo=Shake #1\n"
            "focus=field\n");
}

TEST_F(PlayRunnerTest, AnUnsetReferenceInAHandlerIsLoggedAndTheScriptGoesOn) {
  // The failing handler is logged as an error but does not end the script: the status is 0 and the
  // next command still answers.
  EXPECT_EQ(Play("press Broken\nvalue Tally.presses\n"), 0);
  EXPECT_EQ(out.str(),
            "error: Broken: the reference 'missing' is not set\n"
            "Tally.presses=1\n");
}

}  // namespace

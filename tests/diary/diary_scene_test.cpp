/*
 * Builds the diary scene on an engine whose preferences, texts, numbers and ads come from test
 * doubles, then checks the result against the catalogue and the table of operations. Each test
 * starts from a scene loaded afresh and run for one frame, with the builder's layout giving it the
 * controller and the main objects. The first two tests compare what was built with those tables.
 * The last measures where the buttons lie and then presses them, so the layout and the steps
 * behind it are checked together.
 */
#include "app/diary_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/ads/log_capture.h"
#include "platform/ads/scripted_ads.h"
#include "platform/l10n/memory_string_tables.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/prefs/memory_preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"

namespace {

class DiarySceneTest : public ::testing::Test {
 protected:
  // The services are set before the scene loads, so the builder and the first frame find them in
  // place. The scene's callback fills in the layout the tests read, and the hook commits the
  // preferences at the end of each frame.
  void SetUp() override {
    Services& services = engine.GetServices();
    services.prefs = &prefs;
    services.strings = &strings;
    services.numbers = &numbers;
    services.ads = &ads;
    engine.SetEndOfFrameHook([this] { prefs.Commit(); });
    engine.Scenes().Add("Diary", [this](Engine& e) { diary = BuildDiaryScene(e, {"unit", "kw"}); });
    engine.LoadSceneNow("Diary");
    engine.RunFrame(Engine::kFixedStep);
  }

  // An object without a parent is its own top. Since panels have no parent, this gives the panel a
  // button or field belongs to, however deeply it is nested.
  static GameObject* TopOf(GameObject* object) {
    while (object->Parent()) {
      object = object->Parent();
    }
    return object;
  }

  // Buttons on hidden panels are wanted too: only one panel is shown at the start, yet the tests
  // expect a button for nearly every operation.
  std::vector<Button*> Buttons() { return engine.FindComponents<Button>(Build::Waiting); }

  // Declared before the engine, so it is constructed first and destroyed last.
  LogCapture log;
  Engine engine;
  MemoryPreferenceStore prefs;
  MemoryStringTables strings;
  LocaleNumbers numbers{"en"};
  ScriptedAds ads;
  DiaryLayout diary;
};

TEST_F(DiarySceneTest, PanelsAreTopLevelWiredAndHiddenButTheMainOne) {
  ASSERT_NE(diary.controller, nullptr);
  for (const PanelEntry& entry : Catalogue::Panels()) {
    SCOPED_TRACE(entry.name);
    const auto found = engine.FindAll(entry.name);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Parent(), nullptr);
    engine.EnsureBuilt(*found[0]);
    EXPECT_NE(found[0]->GetComponent<Panel>(), nullptr);
    // The entry names a member of the controller, which must refer to the very object found by
    // name, not to a second one like it.
    EXPECT_EQ((diary.controller->*entry.field).Get(), found[0]);
    EXPECT_EQ(found[0]->ActiveSelf(), std::string(entry.name) == "firstCanvas");
  }
  for (const FoodEntry& food : Catalogue::Foods()) {
    auto* field = engine.Find(food.inputName, Build::Waiting)->GetComponent<InputField>();
    ASSERT_NE(field, nullptr) << food.inputName;
    EXPECT_EQ(field->kind, InputKind::Number);
    EXPECT_EQ(TopOf(&field->GetGameObject())->Name(), food.panelName);
  }
  EXPECT_EQ(diary.listItemFolder, engine.Find("listItemFolder"));
  EXPECT_NE(diary.listItemFolder->GetComponent<ScrollView>(), nullptr);
  GameObject* entry = diary.controller->listItem.Get();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->IsShown());
  // The walk begins at the entry itself, so it may be neither the folder nor anything below it.
  for (GameObject* up = entry; up; up = up->Parent()) {
    EXPECT_NE(up, diary.listItemFolder);
  }
  EXPECT_TRUE(log.Lines().size() == 1u) << "only the ad load line at start";
}

TEST_F(DiarySceneTest, EveryOperationHasAButtonAndTheDiaryPanelOnlyTwo) {
  std::map<std::string, int> bound;
  std::set<std::string> onDiaryPanel;
  for (Button* button : Buttons()) {
    ++bound[button->Operation()];
    EXPECT_TRUE(calculator::Operations().count(button->Operation())) << button->Operation();
    if (TopOf(&button->GetGameObject()) == diary.canvasCalc) {
      onDiaryPanel.insert(button->Operation());
    }
  }
  for (const auto& [name, method] : calculator::Operations()) {
    // These four operations may go without a button; one that has a button still passes.
    if (name != "LoadList" && name != "SaveList" && name != "LoadInterstitialAd" &&
        name != "ShowAd") {
      EXPECT_GE(bound[name], 1) << name;
    }
  }
  EXPECT_EQ(onDiaryPanel, (std::set<std::string>{"back", "allmhden"}));
}

TEST_F(DiarySceneTest, EveryButtonSitsOnThePanelItsStepsHideAndFitsTheCanvas) {
  std::map<GameObject*, std::vector<Button*>> byPanel;
  for (Button* button : Buttons()) {
    byPanel[TopOf(&button->GetGameObject())].push_back(button);
  }
  for (auto& [panel, buttons] : byPanel) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const GameObject& a = buttons[i]->GetGameObject();
      SCOPED_TRACE(panel->Name() + "/" + a.Name());
      const Vector3 p = a.Position();
      EXPECT_GE(p.y, 0.0f);
      EXPECT_LE(p.y + a.Size().height, theme::kCanvasHeight);
      EXPECT_LE(p.x + a.Size().width, theme::kCanvasWidth);
      EXPECT_GE(a.Size().height, 44.0f);
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const GameObject& b = buttons[j]->GetGameObject();
        const Vector3 q = b.Position();
        // Touching edges count as apart: a button at x 0 with width 100 and another at x 100 pass,
        // since 100 <= 100.
        const bool apart = p.x + a.Size().width <= q.x || q.x + b.Size().width <= p.x ||
                           p.y + a.Size().height <= q.y || q.y + b.Size().height <= p.y;
        EXPECT_TRUE(apart) << "overlaps " << b.Name();
      }
    }
  }
  for (Button* button : Buttons()) {
    if (button->Operation() == "Quit") {
      continue;
    }
    GameObject* panel = TopOf(&button->GetGameObject());
    SCOPED_TRACE(button->Operation());
    // An earlier press may have opened another panel, so each button starts with its own panel
    // alone showing.
    for (const PanelEntry& entry : Catalogue::Panels()) {
      (diary.controller->*entry.field)->SetActive(false);
    }
    panel->SetActive(true);
    for (InputField* field : engine.FindComponents<InputField>()) {
      field->SetText("1");
    }
    ASSERT_TRUE(button->Press());
    EXPECT_FALSE(panel->ActiveSelf());
  }
}

}  // namespace

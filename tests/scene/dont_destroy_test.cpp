/*
 * Checks which session object remains when a scene that creates one is loaded repeatedly. The
 * scene builder counts its loads and writes the count into each label, so the surviving label
 * tells which load its object came from.
 */
#include "scene/dont_destroy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/label.h"

namespace {

// A scene with one or two session objects, each labelled with the load that made it.
class DontDestroyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Scenes().Add("Menu", [this](Engine& e) {
      ++loads;
      for (int i = 0; i < sessionsPerScene; ++i) {
        GameObject* session = e.CreateObject("session");
        // The label is the load number, a dot and the index within that load: 2.0 is the first
        // object of the second load.
        session->AddComponent<Label>()->SetText(std::to_string(loads) + "." + std::to_string(i));
        session->AddComponent<DontDestroy>();
      }
      e.CreateObject("menuPanel");
    });
  }

  void Frame() { engine.RunFrame(Engine::kFixedStep); }

  std::vector<std::string> Sessions() const {
    std::vector<std::string> tags;
    for (GameObject* session : engine.FindAll("session")) {
      tags.push_back(session->GetComponent<Label>()->Text());
    }
    return tags;
  }

  Engine engine;
  int loads = 0;
  int sessionsPerScene = 1;
};

TEST_F(DontDestroyTest, LoadingTheSceneAgainKeepsOnlyTheFirstInstance) {
  engine.LoadSceneNow("Menu");
  Frame();
  ASSERT_TRUE(engine.Find("session")->SurvivesSceneLoads());
  for (int again = 0; again < 2; ++again) {
    engine.LoadScene("Menu");
    Frame();
    Frame();
    // The later loads made 2.0 and 3.0, and both had to give way to 1.0, while the menu panel is
    // an ordinary object and is replaced with its scene.
    EXPECT_EQ(Sessions(), std::vector<std::string>{"1.0"});
    EXPECT_EQ(engine.FindAll("menuPanel").size(), 1u);
  }
}

TEST_F(DontDestroyTest, OfTwoInOneSceneTheFirstCreatedSurvives) {
  // The builder reads this at load time, so it has to be set before the load.
  sessionsPerScene = 2;
  engine.LoadSceneNow("Menu");
  Frame();
  EXPECT_EQ(Sessions(), std::vector<std::string>{"1.0"});
  EXPECT_TRUE(engine.Find("session")->SurvivesSceneLoads());
}

TEST_F(DontDestroyTest, AnInstanceDestroyedOtherwiseIsReplacedByTheNextOne) {
  engine.LoadSceneNow("Menu");
  Frame();
  // With the survivor gone, the next load's object must be kept; a mere note that an instance once
  // existed would wrongly remove 2.0 as well.
  engine.Destroy(engine.Find("session"));
  Frame();
  ASSERT_TRUE(Sessions().empty());
  engine.LoadScene("Menu");
  Frame();
  Frame();
  EXPECT_EQ(Sessions(), std::vector<std::string>{"2.0"});
  EXPECT_TRUE(engine.Find("session")->SurvivesSceneLoads());
}

}  // namespace

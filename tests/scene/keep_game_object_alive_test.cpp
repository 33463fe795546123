#include "scene/keep_game_object_alive.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"

namespace {

// Notes, when destroyed, whether the top of its tree has been marked to survive scene loads.
class SurviveProbe : public Component {
 public:
  std::shared_ptr<std::vector<bool>> seen;
  void OnDestroy() override {
    GameObject* top = &GetGameObject();
    while (top->Parent()) {
      top = top->Parent();
    }
    seen->push_back(top->SurvivesSceneLoads());
  }
};

// The flag is class-wide and never reset, so the whole story runs in one test, in order.
TEST(KeepGameObjectAliveTest, AsksToSurviveWhenDestroyedUntilTheAppQuits) {
  auto seen = std::make_shared<std::vector<bool>>();
  {
    Engine engine;
    engine.Scenes().Add("Menu", [](Engine& e) { e.CreateObject("menuPanel"); });
    engine.LoadSceneNow("Menu");
    GameObject* holder = engine.CreateObject("holder");
    engine.CreateObject("kept", holder)->AddComponent<KeepGameObjectAlive>();
    engine.RunFrame(Engine::kFixedStep);
    ASSERT_FALSE(holder->SurvivesSceneLoads());

    // Outside a quit the request is made, and the holder outlives the next scene load.
    engine.Destroy(engine.Find("kept"));
    engine.RunFrame(Engine::kFixedStep);
    EXPECT_TRUE(holder->SurvivesSceneLoads());
    engine.LoadScene("Menu");
    engine.RunFrame(Engine::kFixedStep);
    EXPECT_EQ(engine.Find("holder"), holder);

    // During the quit sequence no request is made: the probe, destroyed after the helper
    // beside it, sees its tree unmarked.
    GameObject* other = engine.CreateObject("other");
    engine.CreateObject("keptToo", other)->AddComponent<KeepGameObjectAlive>();
    engine.CreateObject("probe", other)->AddComponent<SurviveProbe>()->seen = seen;
    engine.RunFrame(Engine::kFixedStep);
    engine.RunQuitSequence();
    EXPECT_EQ(*seen, std::vector<bool>{false});
  }
  // Once quitting, always quitting: a later destruction asks nothing either.
  Engine engine;
  GameObject* holder = engine.CreateObject("holder");
  engine.CreateObject("kept", holder)->AddComponent<KeepGameObjectAlive>();
  engine.RunFrame(Engine::kFixedStep);
  engine.Destroy(engine.Find("kept"));
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_FALSE(holder->SurvivesSceneLoads());
}

}  // namespace

// Calls back into the engine from every kind of hook: each of destroy, instantiate, load a
// scene (at once or at the frame's end) and stop a coroutine (its own or another's), from
// creation, first activation, a fixed tick, a frame, destruction (by Destroy and during a
// scene load) and a coroutine step. Run under AddressSanitizer, a cell that touches freed
// memory fails; each cell also checks that the engine's tree and lookups agree afterwards and
// that the action took effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace {

enum class Moment { Awake, Start, FixedUpdate, Update, Destroyed, DestroyedBySceneLoad, Step };
enum class Action { Destroy, Instantiate, LoadSceneNow, LoadScene, StopOwnCoroutine, StopOther };

struct World {
  Moment moment;
  Action action;
  bool acted = false;
  CoroutineHandle own;
  CoroutineHandle other;
};
World* world = nullptr;

class Leaf : public Component {
 public:
  int frames = 0;
  void Update(float) override { ++frames; }
};

class Bystander : public Component {
 public:
  void Awake() override { world->other = StartCoroutine(Forever()); }
  Coroutine Forever() {
    for (;;) {
      co_await NextFrame{};
    }
  }
};

class Actor : public Component {
 public:
  void Awake() override {
    world->own = StartCoroutine(Steps());
    At(Moment::Awake);
  }
  void Start() override { At(Moment::Start); }
  void FixedUpdate() override { At(Moment::FixedUpdate); }
  void Update(float) override { At(Moment::Update); }
  void OnDestroy() override {
    At(Moment::Destroyed);
    At(Moment::DestroyedBySceneLoad);
  }

 private:
  Coroutine Steps() {
    for (int step = 0;; ++step) {
      if (step > 0) {  // from a step the scheduler resumes, once its handle is known
        At(Moment::Step);
      }
      co_await NextFrame{};
    }
  }

  void At(Moment moment) {
    if (world->moment != moment || world->acted) {
      return;
    }
    world->acted = true;
    Engine& engine = GetEngine();
    switch (world->action) {
      case Action::Destroy:
        engine.Destroy(GetGameObject().FindChild("leaf"));
        engine.Destroy(&GetGameObject());
        break;
      case Action::Instantiate:
        engine.Instantiate(*engine.Find("pattern"), &GetGameObject());
        engine.Instantiate(*engine.Find("pattern"), engine.Find("list"));
        break;
      case Action::LoadSceneNow:
        engine.LoadSceneNow("next");
        break;
      case Action::LoadScene:
        engine.LoadScene("next");
        break;
      case Action::StopOwnCoroutine:
        StopCoroutine(world->own);
        break;
      case Action::StopOther:
        StopCoroutine(world->other);
        break;
    }
  }
};

void BuildStart(Engine& engine) {
  engine.CreateObject("bystander")->AddComponent<Bystander>();  // first, to be there to stop
  GameObject* holder = engine.CreateObject("holder");
  GameObject* actor = engine.CreateObject("actor", holder);
  engine.CreateObject("leaf", actor)->AddComponent<Leaf>();
  actor->AddComponent<Actor>();
  engine.CreateObject("list");
  GameObject* pattern = engine.CreateObject("pattern");
  pattern->SetActive(false);
  engine.CreateObject("patternLeaf", pattern)->AddComponent<Leaf>();
}

// Every object in the tree and every lookup agree: nothing destroyed is reachable.
void ExpectConsistent(const Engine& engine) {
  std::vector<const GameObject*> seen;
  engine.ForEachObject([&](GameObject& object) {
    EXPECT_FALSE(object.IsDestroyed()) << object.Name();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      EXPECT_FALSE(object.ComponentAt(i)->IsDestroyed()) << object.Name();
    }
    seen.push_back(&object);
  });
  for (const char* name : {"holder", "actor", "leaf", "list", "pattern", "bystander", "marker"}) {
    const std::vector<GameObject*> all = engine.FindAll(name);
    EXPECT_EQ(all.size(), engine.CountNamed(name)) << name;
    EXPECT_EQ(engine.Find(name), all.empty() ? nullptr : all.front()) << name;
    for (const GameObject* object : all) {
      EXPECT_NE(std::find(seen.begin(), seen.end(), object), seen.end()) << name;
    }
  }
  for (Leaf* leaf : engine.FindComponents<Leaf>()) {
    EXPECT_FALSE(leaf->GetGameObject().IsDestroyed());
  }
}

const char* NameOf(Moment moment) {
  switch (moment) {
    case Moment::Awake:
      return "creation";
    case Moment::Start:
      return "first activation";
    case Moment::FixedUpdate:
      return "fixed tick";
    case Moment::Update:
      return "frame";
    case Moment::Destroyed:
      return "destruction";
    case Moment::DestroyedBySceneLoad:
      return "destruction in a scene load";
    case Moment::Step:
      return "coroutine step";
  }
  return "?";
}

const char* NameOf(Action action) {
  switch (action) {
    case Action::Destroy:
      return "destroy";
    case Action::Instantiate:
      return "instantiate";
    case Action::LoadSceneNow:
      return "load a scene now";
    case Action::LoadScene:
      return "load a scene";
    case Action::StopOwnCoroutine:
      return "stop its own coroutine";
    case Action::StopOther:
      return "stop another coroutine";
  }
  return "?";
}

TEST(EngineReentryTest, EveryHookMayCallBackIntoTheEngine) {
  const Moment moments[] = {Moment::Awake,  Moment::Start,     Moment::FixedUpdate,
                            Moment::Update, Moment::Destroyed, Moment::DestroyedBySceneLoad,
                            Moment::Step};
  const Action actions[] = {Action::Destroy,   Action::Instantiate,      Action::LoadSceneNow,
                            Action::LoadScene, Action::StopOwnCoroutine, Action::StopOther};
  for (Moment moment : moments) {
    for (Action action : actions) {
      SCOPED_TRACE(std::string(NameOf(action)) + " from " + NameOf(moment));
      World cell{moment, action, false, {}, {}};
      world = &cell;
      {
        Engine engine;
        engine.Scenes().Add("start", BuildStart);
        engine.Scenes().Add("next", [](Engine& e) { e.CreateObject("marker"); });
        ASSERT_TRUE(engine.LoadSceneNow("start"));
        for (int frame = 0; frame < 4; ++frame) {
          if (frame == 1 && moment == Moment::Destroyed) {
            engine.Destroy(engine.Find("holder"));
          }
          if (frame == 1 && moment == Moment::DestroyedBySceneLoad) {
            engine.LoadScene("next");
          }
          engine.RunFrame(Engine::kFixedStep);
          ExpectConsistent(engine);
        }
        EXPECT_TRUE(cell.acted);
        const bool replaced = engine.ActiveSceneName() == "next";
        switch (action) {
          case Action::Destroy:
            EXPECT_EQ(engine.CountNamed("actor"), 0u);
            EXPECT_EQ(engine.CountNamed("leaf"), 0u);
            break;
          case Action::Instantiate:
            if (!replaced) {
              // The clone under the list stays; one under an object being destroyed goes too.
              EXPECT_EQ(engine.Find("list")->ChildCount(), 1u);
              EXPECT_EQ(engine.CountNamed("patternLeaf"), moment == Moment::Destroyed ? 2u : 3u);
            }
            break;
          case Action::LoadSceneNow:
          case Action::LoadScene:
            EXPECT_TRUE(replaced);
            EXPECT_NE(engine.Find("marker"), nullptr);
            EXPECT_EQ(engine.CountNamed("holder"), 0u);
            break;
          case Action::StopOwnCoroutine:
            EXPECT_FALSE(engine.Coroutines().IsRunning(cell.own));
            break;
          case Action::StopOther:
            EXPECT_FALSE(engine.Coroutines().IsRunning(cell.other));
            break;
        }
        engine.RunQuitSequence();
        EXPECT_TRUE(engine.Roots().empty());
        EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
      }
      world = nullptr;
    }
  }
}

}  // namespace

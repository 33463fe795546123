// Calls back into the engine from every kind of hook: each of destroy, instantiate, load a
// scene (at once or at the frame's end), stop a coroutine (its own or another's) and look up
// by name, by type or the children of an object whose parts wait, from creation, first
// activation, a fixed tick, a frame, destruction (by Destroy and during a scene load), a
// coroutine step, the building of waiting parts and a lookup's visitor. Run under
// AddressSanitizer, a cell that touches freed memory fails; each cell also checks that the
// engine's tree and lookups agree afterwards and that the action took effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/built_parts.h"
#include "platform/engine/engine.h"

namespace {

enum class Moment {
  Awake,
  Start,
  FixedUpdate,
  Update,
  Destroyed,
  DestroyedBySceneLoad,
  Step,
  Building,
  InLookup
};
enum class Action {
  Destroy,
  Instantiate,
  LoadSceneNow,
  LoadScene,
  StopOwnCoroutine,
  StopOther,
  LookUpByName,
  LookUpByType,
  LookUpChildren
};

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

class Actor;
Actor* actor = nullptr;  // the live one, which the screen's parts call as they are built

class Actor : public Component {
 public:
  ~Actor() override {
    if (actor == this) {
      actor = nullptr;
    }
  }
  void Awake() override {
    world->own = StartCoroutine(Steps());
    At(Moment::Awake);
  }
  void Start() override { At(Moment::Start); }
  void FixedUpdate() override { At(Moment::FixedUpdate); }
  void Update(float) override {
    At(Moment::Update);
    Engine& engine = GetEngine();
    if (world->moment == Moment::Building) {
      if (GameObject* screen = engine.Find("screen")) {
        engine.EnsureBuilt(*screen);
      }
    }
    if (world->moment == Moment::InLookup) {
      engine.ForEachNamed("spot", [this](GameObject&) { At(Moment::InLookup); });
    }
  }
  void OnDestroy() override {
    At(Moment::Destroyed);
    At(Moment::DestroyedBySceneLoad);
  }

  void At(Moment moment) {
    if (world->moment != moment || world->acted) {
      return;
    }
    world->acted = true;
    Act();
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

  void Act() {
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
      case Action::LookUpByName:
        EXPECT_NE(engine.Find("screenLeaf", Build::Waiting), nullptr);
        break;
      case Action::LookUpByType:
        EXPECT_FALSE(engine.FindComponents<Leaf>(Build::Waiting).empty());
        break;
      case Action::LookUpChildren:
        if (GameObject* screen = engine.Find("screen")) {
          engine.EnsureBuilt(*screen);
          EXPECT_EQ(screen->ChildCount(), 1u);
        }
        break;
    }
  }
};

// A hidden screen whose one part waits to be built; it acts as it is built.
class ScreenParts : public BuiltParts {
 public:
  ScreenParts() : BuiltParts({{"screenLeaf"}, PartsManifest::KindsOf<Leaf>()}) {}
  void Build(GameObject& object) override {
    object.GetEngine().CreateObject("screenLeaf", &object)->AddComponent<Leaf>();
    if (actor) {
      actor->At(Moment::Building);
    }
  }
};

void BuildStart(Engine& engine) {
  engine.CreateObject("bystander")->AddComponent<Bystander>();  // first, to be there to stop
  GameObject* holder = engine.CreateObject("holder");
  GameObject* actor = engine.CreateObject("actor", holder);
  engine.CreateObject("leaf", actor)->AddComponent<Leaf>();
  ::actor = actor->AddComponent<Actor>();
  engine.CreateObject("list");
  engine.CreateDeferred("screen", nullptr, std::make_unique<ScreenParts>())->SetActive(false);
  engine.CreateObject("spot");
  engine.CreateObject("spot");
  GameObject* pattern = engine.CreateObject("pattern");
  pattern->SetActive(false);
  engine.CreateObject("patternLeaf", pattern)->AddComponent<Leaf>();
}

// Every object in the tree and every lookup agree: nothing destroyed is reachable.
void ExpectConsistent(const Engine& engine) {
  std::vector<const GameObject*> seen;
  engine.ForEachObject([&](GameObject& object) {
    EXPECT_FALSE(object.IsDestroyed()) << object.Name();
    seen.push_back(&object);
    if (object.Deferred()) {
      return;  // its parts are not there yet
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      EXPECT_FALSE(object.ComponentAt(i)->IsDestroyed()) << object.Name();
    }
  });
  for (const char* name : {"holder", "actor", "leaf", "list", "pattern", "bystander", "marker",
                           "screen", "screenLeaf", "spot"}) {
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
    case Moment::Building:
      return "the building of waiting parts";
    case Moment::InLookup:
      return "a lookup's visitor";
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
    case Action::LookUpByName:
      return "look up by name";
    case Action::LookUpByType:
      return "look up by type";
    case Action::LookUpChildren:
      return "look up the children";
  }
  return "?";
}

TEST(EngineReentryTest, EveryHookMayCallBackIntoTheEngine) {
  const Moment moments[] = {Moment::Awake,  Moment::Start,     Moment::FixedUpdate,
                            Moment::Update, Moment::Destroyed, Moment::DestroyedBySceneLoad,
                            Moment::Step,   Moment::Building,  Moment::InLookup};
  const Action actions[] = {Action::Destroy,      Action::Instantiate,      Action::LoadSceneNow,
                            Action::LoadScene,    Action::StopOwnCoroutine, Action::StopOther,
                            Action::LookUpByName, Action::LookUpByType,     Action::LookUpChildren};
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
          case Action::LookUpByName:
          case Action::LookUpByType:
          case Action::LookUpChildren:
            if (!replaced) {
              // The lookup built the screen, which waits no more and holds its one part.
              GameObject* screen = engine.Find("screen");
              ASSERT_NE(screen, nullptr);
              EXPECT_EQ(screen->Deferred(), nullptr);
              EXPECT_EQ(engine.CountNamed("screenLeaf"), 1u);
            }
            break;
        }
        engine.RunQuitSequence();
        EXPECT_TRUE(engine.Roots().empty());
        EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
      }
      world = nullptr;
      actor = nullptr;
    }
  }
}

}  // namespace

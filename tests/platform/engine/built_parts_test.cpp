/*
 * Checks objects whose parts are built by code only when something needs them. Such an object
 * exists at once with its name, size and active state, and carries a manifest of the names and
 * component types its parts will have. EnsureBuilt builds the parts directly; a lookup given
 * Build::Waiting first reads the manifest and builds only the objects that could match. After a
 * build, even one that threw, the object no longer waits, so a build never runs twice. The parts
 * classes here count their builds, stop halfway or add objects of the name being visited.
 */
#include "platform/engine/built_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace {

class Caption : public Component {
 public:
  std::string text;
};

// No manifest lists this type, so looking it up must build nothing.
class Other : public Component {};

// A screen of two captions, built by code; it counts its builds.
class Screen : public BuiltParts {
 public:
  // The manifest has to list what Build makes: a lookup for a name or type that is missing from it
  // leaves the object waiting. The counter belongs to the caller and must outlive the build.
  Screen(std::string text, int* builds)
      : BuiltParts({{"heading", "body"}, PartsManifest::KindsOf<Caption>()}),
        text_(std::move(text)),
        builds_(builds) {}
  void Build(GameObject& object) override {
    ++*builds_;
    Engine& engine = object.GetEngine();
    // The order of creation is the order of the children, and the first test reads them by index.
    engine.CreateObject("heading", &object)->AddComponent<Caption>()->text = text_;
    engine.CreateObject("body", &object)->AddComponent<Caption>()->text = text_ + " body";
  }

 private:
  std::string text_;
  int* builds_;
};

class BuiltPartsTest : public ::testing::Test {
 protected:
  // Gives an object that still waits: setting its size and hiding it must not build its parts.
  GameObject* Defer(const std::string& name) {
    GameObject* object =
        engine.CreateDeferred(name, nullptr, std::make_unique<Screen>(name, &builds));
    object->SetSize(320, 480);
    object->SetActive(false);
    return object;
  }

  Engine engine;
  int builds = 0;
};

TEST_F(BuiltPartsTest, TheObjectIsThereAtOnceAndItsPartsAreBuiltOnceWhenFirstAskedFor) {
  GameObject* a = Defer("a");
  // A frame alone is no reason to build, as the zero count below checks.
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(engine.Find("a"), a);
  EXPECT_EQ(a->Size().height, 480);
  EXPECT_NE(a->Deferred(), nullptr);
  EXPECT_EQ(builds, 0);

  engine.EnsureBuilt(*a);
  ASSERT_EQ(a->ChildCount(), 2u);
  EXPECT_EQ(a->Child(0)->GetComponent<Caption>()->text, "a");
  EXPECT_EQ(a->Child(1)->Name(), "body");
  EXPECT_EQ(a->Deferred(), nullptr);
  // The second call finds nothing waiting and leaves the count at 1.
  engine.EnsureBuilt(*a);
  EXPECT_EQ(builds, 1);
}

TEST_F(BuiltPartsTest, LookupsThatBuildMakeWhatCarriesWhatTheyLookForAndOthersLeaveItWaiting) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lookups capture nothing and work only on the engine they
    // are given.
    void (*lookup)(Engine&);
    int builds;  // of the two waiting objects
  };
  const Case cases[] = {
      {"a name they carry",
       [](Engine& e) { EXPECT_EQ(e.CountNamed("heading", Build::Waiting), 2u); }, 2},
      {"a name they do not carry",
       [](Engine& e) { EXPECT_EQ(e.Find("footer", Build::Waiting), nullptr); }, 0},
      {"a type they carry",
       [](Engine& e) { EXPECT_EQ(e.FindComponents<Caption>(Build::Waiting).size(), 4u); }, 2},
      {"a type they do not carry",
       [](Engine& e) { EXPECT_TRUE(e.FindComponents<Other>(Build::Waiting).empty()); }, 0},
      {"the made components of a type they carry",
       [](Engine& e) { EXPECT_TRUE(e.FindComponents<Caption>().empty()); }, 0},
      {"a name they carry, without building",
       [](Engine& e) { EXPECT_EQ(e.CountNamed("heading"), 0u); }, 0},
      {"a walk of every object",
       [](Engine& e) {
         int objects = 0;
         e.ForEachObject(Build::Waiting, [&](GameObject&) { ++objects; });
         // Building during the walk adds to what it visits: 2 screens and 2 captions under each
         // make 6.
         EXPECT_EQ(objects, 6);
       },
       2},
      {"a walk of the objects made",
       [](Engine& e) {
         int objects = 0;
         e.ForEachObject([&](GameObject&) { ++objects; });
         EXPECT_EQ(objects, 2);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own engine, because a screen built by one lookup would no longer be
    // waiting for the next.
    Engine fresh;
    int built = 0;
    for (const char* name : {"a", "b"}) {
      fresh.CreateDeferred(name, nullptr, std::make_unique<Screen>(name, &built));
    }
    c.lookup(fresh);
    EXPECT_EQ(built, c.builds);
    // Once built, the parts are found like any others.
    fresh.EnsureBuilt(*fresh.Find("a"));
    // After a lookup that built both screens there are 2 x 2 = 4 captions. Otherwise only "a",
    // built just above, has its 2.
    EXPECT_EQ(fresh.FindComponents<Caption>().size(), c.builds == 2 ? 4u : 2u);
  }
}

TEST_F(BuiltPartsTest, AnObjectDestroyedBeforeItsPartsWereNeededNeverBuildsThem) {
  GameObject* a = Defer("a");
  Defer("b");
  engine.Destroy(a);
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(engine.CountNamed("heading", Build::Waiting), 1u);  // b's, built for the lookup
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(engine.Find("a"), nullptr);
}

// Parts whose making stops halfway, as a layout's binding that finds no operation does.
class Unfinished : public BuiltParts {
 public:
  Unfinished() : BuiltParts({{"inner"}, {}}) {}
  void Build(GameObject& object) override {
    // The child is made before the throw, so the test can check that a failed build keeps what it
    // had made.
    object.GetEngine().CreateObject("inner", &object);
    throw std::runtime_error("no operation 'Missing' to bind");
  }
};

// Counts its creation and first-activation calls.
class Counted : public Component {
 public:
  // Shared by all instances, so the test sets both counts to zero before it uses them.
  static inline int awakes = 0;
  static inline int starts = 0;
  void Awake() override { ++awakes; }
  void Start() override { ++starts; }
};

TEST_F(BuiltPartsTest, ABuildThatThrowsIsReportedOnceAndEveryLaterCallStillComes) {
  std::vector<std::string> errors;
  // The sink refers to the local `errors`, so the previous one must be back before the test
  // returns. The checks use EXPECT, which carries on after a failure and so reaches that last
  // line.
  const Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) {
      errors.emplace_back(line);
    }
  });
  GameObject* screen = engine.CreateDeferred("screen", nullptr, std::make_unique<Unfinished>());
  // Two lookups must give one error: the first build fails and ends the waiting, so the second has
  // nothing to build. The line carries the name of the parts' type, not "lookup".
  engine.Invoke("lookup", [&] { engine.Find("inner", Build::Waiting); });
  engine.Invoke("lookup", [&] { engine.Find("inner", Build::Waiting); });
  EXPECT_EQ(errors, std::vector<std::string>{"Unfinished: no operation 'Missing' to bind"});
  // What it made before it stopped stays, and it waits no more.
  EXPECT_EQ(screen->Deferred(), nullptr);
  EXPECT_EQ(engine.CountNamed("inner"), 1u);

  Counted::awakes = 0;
  Counted::starts = 0;
  engine.CreateObject("a")->AddComponent<Counted>();
  engine.CreateObject("b")->AddComponent<Counted>();
  // Awake has run by the time AddComponent returns, whereas Start comes with the next frame.
  EXPECT_EQ(Counted::awakes, 2);
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(Counted::starts, 2);
  Log::SetSink(previous);
}

// Parts that make more objects of their own object's name.
class Echo : public BuiltParts {
 public:
  Echo() : BuiltParts({{"echo"}, {}}) {}
  void Build(GameObject& object) override {
    for (int i = 0; i < 64; ++i) {
      object.GetEngine().CreateObject("echo", &object);
    }
  }
};

TEST_F(BuiltPartsTest, AVisitByNameMayMakeMoreOfThatNameAndSeesThoseThereWhenItBegan) {
  // One waiting and one plain object bear the name when the visit begins. Building the first adds
  // 64 more, which gives 66 objects but still 2 visits; for the plain one EnsureBuilt has nothing
  // to do.
  engine.CreateDeferred("echo", nullptr, std::make_unique<Echo>());
  engine.CreateObject("echo");
  int visits = 0;
  engine.ForEachNamed("echo", [&](GameObject& object) {
    engine.EnsureBuilt(object);
    ++visits;
  });
  EXPECT_EQ(visits, 2);
  ASSERT_EQ(engine.CountNamed("echo"), 66u);
  // A visit that makes them itself, and one that renames them.
  visits = 0;
  engine.ForEachNamed("echo", [&](GameObject&) {
    // Each of the 66 visits adds one object, so 132 bear the name afterwards, and none of the new
    // ones is visited.
    engine.CreateObject("echo");
    ++visits;
  });
  EXPECT_EQ(visits, 66);
  visits = 0;
  engine.ForEachNamed("echo", [&](GameObject& object) {
    for (GameObject* other : engine.FindAll("echo")) {
      if (other != &object) {
        // The first visit renames the other 131. The visit had them in view when it began but must
        // skip them now that they no longer bear the name, which leaves a single visit.
        other->SetName("renamed");
      }
    }
    ++visits;
  });
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(engine.CountNamed("renamed"), 131u);
}

}  // namespace

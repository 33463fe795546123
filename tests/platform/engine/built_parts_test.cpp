#include "platform/engine/built_parts.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace {

class Caption : public Component {
 public:
  std::string text;
};

class Other : public Component {};

// A screen of two captions, built by code; it counts its builds.
class Screen : public BuiltParts {
 public:
  Screen(std::string text, int* builds) : text_(std::move(text)), builds_(builds) {}
  void Build(GameObject& object) override {
    ++*builds_;
    Engine& engine = object.GetEngine();
    engine.CreateObject("heading", &object)->AddComponent<Caption>()->text = text_;
    engine.CreateObject("body", &object)->AddComponent<Caption>()->text = text_ + " body";
  }
  bool Carries(std::string_view name) const override { return name == "heading" || name == "body"; }
  std::span<const Component* const> Kinds() const override {
    static const Caption caption;
    static const std::array<const Component*, 1> kinds{&caption};
    return kinds;
  }

 private:
  std::string text_;
  int* builds_;
};

class BuiltPartsTest : public ::testing::Test {
 protected:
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
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(engine.Find("a"), a);
  EXPECT_EQ(a->Size().height, 480);
  EXPECT_NE(a->Deferred(), nullptr);
  EXPECT_EQ(builds, 0);

  ASSERT_EQ(a->ChildCount(), 2u);
  EXPECT_EQ(a->Child(0)->GetComponent<Caption>()->text, "a");
  EXPECT_EQ(a->Child(1)->Name(), "body");
  EXPECT_EQ(a->Deferred(), nullptr);
  a->ChildCount();
  EXPECT_EQ(builds, 1);
}

TEST_F(BuiltPartsTest, LookupsOfWhatThePartsCarryBuildThemAndOthersLeaveThemWaiting) {
  struct Case {
    const char* what;
    void (*lookup)(Engine&);
    int builds;  // of the two waiting objects
  };
  const Case cases[] = {
      {"a name they carry", [](Engine& e) { EXPECT_EQ(e.CountNamed("heading"), 2u); }, 2},
      {"a name they do not carry", [](Engine& e) { EXPECT_EQ(e.Find("footer"), nullptr); }, 0},
      {"a type they carry", [](Engine& e) { EXPECT_EQ(e.FindComponents<Caption>().size(), 4u); },
       2},
      {"a type they do not carry",
       [](Engine& e) { EXPECT_TRUE(e.FindComponents<Other>().empty()); }, 0},
      {"the made components of a type they carry",
       [](Engine& e) { EXPECT_TRUE(e.FindMadeComponents<Caption>().empty()); }, 0},
      {"a walk of every object",
       [](Engine& e) {
         int objects = 0;
         e.ForEachObject([&](GameObject&) { ++objects; });
         EXPECT_EQ(objects, 6);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine fresh;
    int built = 0;
    for (const char* name : {"a", "b"}) {
      fresh.CreateDeferred(name, nullptr, std::make_unique<Screen>(name, &built));
    }
    c.lookup(fresh);
    EXPECT_EQ(built, c.builds);
    // Once built, the parts are found like any others.
    fresh.Find("a")->ChildCount();
    EXPECT_EQ(fresh.FindMadeComponents<Caption>().size(), c.builds == 2 ? 4u : 2u);
  }
}

TEST_F(BuiltPartsTest, AnObjectDestroyedBeforeItsPartsWereNeededNeverBuildsThem) {
  GameObject* a = Defer("a");
  Defer("b");
  engine.Destroy(a);
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(engine.CountNamed("heading"), 1u);  // b's, built for the lookup
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(engine.Find("a"), nullptr);
}

}  // namespace

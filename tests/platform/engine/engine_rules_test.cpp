// The engine's rules, each broken on purpose: the PD_VERIFY that checks it stops the program
// with a line that names what went wrong, instead of letting the tree be read out of order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/built_parts.h"
#include "platform/engine/engine.h"
#include "platform/engine/waiting_parts.h"

namespace {

// A component with no hooks at all, which is what parts made late may contain. Stray is just as
// empty and differs only in being a class that no manifest here declares.
class Plain : public Component {};
class Stray : public Component {};
// The body does nothing because the override alone matters: a class with a fixed tick is refused
// among parts that wait.
class Ticking : public Component {
 public:
  void FixedUpdate() override {}
};
class Starting : public Component {
 public:
  void Start() override {}
};

// A row to clone; it does nothing of its own.
class Row : public DeferredParts {
 public:
  void Made(GameObject& /*object*/) override {}
};

// Built parts that make what `build` makes, declared as one child "part" with a Plain.
class Parts : public BuiltParts {
 public:
  using Builder = void (*)(GameObject& object);
  // By default the manifest names one child "part" and the class Plain. A test passes other kinds
  // to make the declaration itself break a rule.
  explicit Parts(Builder build,
                 std::span<const PartsManifest::Kind> kinds = PartsManifest::KindsOf<Plain>())
      : BuiltParts({{"part"}, kinds}), build_(build) {}
  void Build(GameObject& object) override { build_(object); }

 private:
  Builder build_;
};

void MakePart(GameObject& object) {
  object.GetEngine().CreateObject("part", &object)->AddComponent<Plain>();
}

class EngineRulesTest : public ::testing::Test {
 protected:
  // The "threadsafe" style runs each death test in a fresh process that repeats the test from its
  // start, so the tree below is built again there. The row gets exactly one child with one
  // component, and the counts expected later rest on that.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    templates = engine.CreateObject("templates");
    templates->SetActive(false);
    row = engine.CreateObject("row", templates);
    engine.CreateObject("label", row)->AddComponent<Plain>();
    list = engine.CreateObject("list");
  }
  GameObject* Defer() { return engine.InstantiateDeferred(*row, list, std::make_unique<Row>()); }
  // Builder is a plain function pointer, so the lambdas handed in here must capture nothing.
  GameObject* Screen(Parts::Builder build = MakePart) {
    return engine.CreateDeferred("screen", nullptr, std::make_unique<Parts>(build));
  }

  Engine engine;
  GameObject* templates = nullptr;
  GameObject* row = nullptr;
  GameObject* list = nullptr;
};

// Each EXPECT_DEATH statement runs in a child process, so the clone and the screen still wait in
// this one. That is why both can be misused twice and the clone can still be built properly at the
// end.
TEST_F(EngineRulesTest, WaitingPartsAreNeitherReadNorAddedToBeforeTheyAreBuilt) {
  GameObject* clone = Defer();
  GameObject* screen = Screen();
  EXPECT_DEATH(clone->ChildCount(), "the parts of 'row' are read or added to while they wait");
  EXPECT_DEATH(screen->GetComponent<Plain>(), "the parts of 'screen' are read");
  EXPECT_DEATH(engine.CreateObject("extra", clone), "the parts of 'row' are read or added to");
  EXPECT_DEATH(screen->AddComponent<Plain>(), "the parts of 'screen' are read or added to");
  engine.EnsureBuilt(*clone);
  EXPECT_EQ(clone->ChildCount(), 1u);
}

TEST_F(EngineRulesTest, WhatIsClonedHasNothingWaiting) {
  // The waiting clone is a child of `list`, so cloning `list` reaches it from above. The screen
  // below is the other case: the object to be cloned is itself the one that waits.
  Defer();
  EXPECT_DEATH(engine.Instantiate(*list, nullptr), "'row' is cloned while its parts wait");
  GameObject* screen = Screen();
  EXPECT_DEATH(engine.InstantiateDeferred(*screen, nullptr, std::make_unique<Row>()),
               "'screen' is cloned while parts of it wait");
}

TEST_F(EngineRulesTest, ATemplateKeepsItsShapeWhileClonesOfItWait) {
  GameObject* clone = Defer();
  // The row had one child when the clone was deferred and has two when it is built, so the clone
  // can no longer match what was recorded for it.
  engine.CreateObject("added", row);
  EXPECT_DEATH(engine.EnsureBuilt(*clone), "the template 'row' changed its shape");
}

TEST_F(EngineRulesTest, AClonesPartsTakeOnlyTheCreationOrderKeptForThem) {
  GameObject* clone = Defer();
  Defer();  // the next one's components are numbered right after the first's
  // The row's component count grows from one to two while its child count stays at one. The
  // clone's second component would take a number that belongs to the next clone.
  row->AddComponent<Plain>();
  EXPECT_DEATH(engine.EnsureBuilt(*clone), "makes more components than its template had");
}

TEST_F(EngineRulesTest, PartsMadeLateHaveNoFirstActivationOrFixedTick) {
  row->AddComponent<Ticking>();
  // The template is checked when the clone is deferred, so the program stops here and not at a
  // later build.
  EXPECT_DEATH(Defer(), "a Ticking, whose fixed ticks it would miss while it waits");
  EXPECT_DEATH(
      engine.CreateDeferred("screen", nullptr,
                            std::make_unique<Parts>(MakePart, PartsManifest::KindsOf<Starting>())),
      "declare a class with a first activation or a fixed tick");
  // The manifest still declares only Plain, so creating this screen passes. The Starting shows up
  // only when the builder runs, which needs a second check during EnsureBuilt.
  GameObject* screen = Screen([](GameObject& object) {
    object.GetEngine().CreateObject("part", &object)->AddComponent<Starting>();
  });
  EXPECT_DEATH(engine.EnsureBuilt(*screen), "built parts make a Starting");
}

TEST_F(EngineRulesTest, BuiltPartsMakeWhatTheirManifestDeclares) {
  if (!kVerifyInTests) {
    GTEST_SKIP() << "the manifest is checked where asserts are kept";
  }
  GameObject* undeclared = Screen([](GameObject& object) {
    MakePart(object);
    object.GetEngine().CreateObject("stray", &object);
  });
  EXPECT_DEATH(engine.EnsureBuilt(*undeclared), "an object named 'stray' that it does not declare");
  // The child carries the declared Plain, so only its name can be at fault.
  GameObject* missing = Screen([](GameObject& object) {
    object.GetEngine().CreateObject("other", &object)->AddComponent<Plain>();
  });
  EXPECT_DEATH(engine.EnsureBuilt(*missing), "an object named 'other' that it does not declare");
  GameObject* unmade =
      Screen([](GameObject& object) { object.GetEngine().CreateObject("part", &object); });
  EXPECT_DEATH(engine.EnsureBuilt(*unmade), "it declares a Plain that it does not make");
  // Both children are named "part", a declared name, which leaves the class Stray as the thing to
  // report.
  GameObject* otherClass = Screen([](GameObject& object) {
    MakePart(object);
    object.GetEngine().CreateObject("part", &object)->AddComponent<Stray>();
  });
  EXPECT_DEATH(engine.EnsureBuilt(*otherClass), "it makes a Stray that it does not declare");
}

TEST_F(EngineRulesTest, NothingIsBeingBuiltWhenAFrameEnds) {
  // The builder runs a frame from inside EnsureBuilt, so that frame ends while this screen is
  // still half made.
  GameObject* screen = Screen([](GameObject& object) {
    MakePart(object);
    object.GetEngine().RunFrame(Engine::kFixedStep);
  });
  EXPECT_DEATH(engine.EnsureBuilt(*screen), "a frame ended while a scene, a clone or parts");
}

TEST(WaitingPartsRulesTest, OnlyWhatWaitsLeavesTheWaitingList) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Engine engine;
  GameObject* original = engine.CreateObject("row");
  WaitingParts waiting;
  // The callback supplies the shape, here one object, and AddClone hands a shape back. The entry
  // is dropped by naming the original, not the clone.
  EXPECT_EQ(waiting.AddClone(*original, [] { return WaitingParts::Shape{1, 0}; }).objects, 1u);
  waiting.DropClone(*original);
  EXPECT_TRUE(waiting.Empty());
  EXPECT_DEATH(waiting.DropClone(*original), "no clone of 'row' waits to be dropped");
  // These parts were never added to the list, so dropping them must stop the program just as the
  // second DropClone does.
  Parts parts(MakePart);
  EXPECT_DEATH(waiting.DropBuilt(parts), "parts that do not wait are dropped");
}

}  // namespace

/*
 * Checks the engine's frame by what components and hooks write down while it runs: the order of
 * calls, cloning, lookups, destruction, scene loads, quitting and world transforms. Recorder
 * components append "tag:call" lines through the shared `journal` pointer, which the fixture aims
 * at its own `lines`, while log output is caught in `logged`. A typical test builds objects, runs
 * frames of a chosen length and compares the whole list, so a missing, extra or misplaced call
 * fails it. Lines left over from setup are cleared first where only the later calls matter.
 */
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace {

// Set by the fixture's SetUp and cleared by TearDown. Recorder and Ticking write through it
// without a null check, so their hooks may run only in between.
std::vector<std::string>* journal = nullptr;

// The tag is read at the moment of each call, not at construction, so a tag changed before Awake
// shows up in the awake line. Clones carry the template's tag and write lines that look the same
// as its own.
class Recorder : public Component {
 public:
  explicit Recorder(std::string tagText) : tag(std::move(tagText)) {}
  std::string tag;
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void FixedUpdate() override { Note("tick"); }
  void Update(float) override { Note("frame"); }
  void OnQuitRequested() override { Note("quit-request"); }
  void OnApplicationQuit() override { Note("quit"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* what) { journal->push_back(tag + ":" + what); }
};

// Creates a child during its first fixed tick, as the diary does with a new entry.
class Spawner : public Component {
 public:
  // The string is the name an error line gives when the reference is used unset, as in "the
  // reference 'label' is not set".
  Ref<GameObject> templateObject{"templateObject"};
  Ref<GameObject> parent{"parent"};
  // `done` keeps this to one clone however many ticks run, and it is set before the call, so an
  // Instantiate that throws is not tried again on the next tick.
  void FixedUpdate() override {
    if (!done) {
      done = true;
      GetEngine().Instantiate(*templateObject, parent.Get());
    }
  }
  bool done = false;
};

// Declares its references and nothing else: cloning points them into the clone by itself.
class Wired : public Component {
 public:
  Ref<Label> text{"text"};
  Ref<GameObject> self{"self"};
  Ref<GameObject> inner{"inner"};
  Ref<Label> innerLabel{"innerLabel"};
  Ref<Wired> peer{"peer"};
  Ref<GameObject> outside{"outside"};
  Ref<Label> unset{"unset"};
  Ref<GameObject> gone{"gone"};
  // References held in a container are followed too, though these have no name of their own.
  std::vector<Ref<GameObject>> rows;
};

// The engine and both lists are members, so each test starts with an empty tree and nothing
// recorded.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &lines;
    // The sink captures `this`, so TearDown has to put the previous one back before the fixture
    // goes away. Levels other than Error all get the "log: " prefix.
    previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
      logged.push_back((level == LogLevel::Error ? "error: " : "log: ") + std::string(line));
    });
  }
  void TearDown() override {
    Log::SetSink(previousSink);
    journal = nullptr;
  }
  Recorder* AddRecorder(GameObject* object, std::string tag) {
    return object->AddComponent<Recorder>(std::move(tag));
  }

  Engine engine;
  std::vector<std::string> lines;
  std::vector<std::string> logged;
  Log::Sink previousSink;
};

TEST_F(EngineTest, ShownMeansActiveUpTheWholeChain) {
  GameObject* root = engine.CreateObject("root");
  GameObject* child = engine.CreateObject("child", root);
  EXPECT_TRUE(child->IsShown());
  root->SetActive(false);
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->IsShown());
  root->SetActive(true);
  // Hiding works downwards only: the root stays shown while its child is not.
  child->SetActive(false);
  EXPECT_TRUE(root->IsShown());
  EXPECT_FALSE(child->IsShown());
}

// The numbers follow a fixed step of 0.02. A frame of 0.02 gives one tick; two frames of 0.01 give
// none and then one; a frame of 0.05 gives two ticks and keeps 0.01 for later. The per-frame call
// comes once per frame whatever the tick count, and start comes only in the first frame.
TEST_F(EngineTest, LifecycleRunsInOrderAndHiddenObjectsStillGetTheirCalls) {
  GameObject* hidden = engine.CreateObject("hidden");
  hidden->SetActive(false);
  AddRecorder(hidden, "a");
  EXPECT_EQ(lines, (std::vector<std::string>{"a:awake"}));  // creation at once
  engine.RunFrame(0.02);
  EXPECT_EQ(lines, (std::vector<std::string>{"a:awake", "a:start", "a:tick", "a:frame"}));
  lines.clear();
  engine.RunFrame(0.01);  // not enough time for a fixed tick
  engine.RunFrame(0.01);
  EXPECT_EQ(lines, (std::vector<std::string>{"a:frame", "a:tick", "a:frame"}));
  lines.clear();
  engine.RunFrame(0.05);  // two ticks are due, half a step stays accumulated
  EXPECT_EQ(lines, (std::vector<std::string>{"a:tick", "a:tick", "a:frame"}));
  lines.clear();
  // Called outside a frame, the quit sequence runs all three steps at once. Destruction comes
  // last, so components still exist while they handle the quit calls.
  engine.RunQuitSequence();
  EXPECT_EQ(lines, (std::vector<std::string>{"a:quit-request", "a:quit", "a:destroy"}));
  EXPECT_TRUE(engine.HasQuit());
}

TEST_F(EngineTest, SceneBuildSetsFieldsBeforeCreationCalls) {
  std::string seen;
  // Outside a scene build, AddComponent calls Awake at once, as the lifecycle test shows. During a
  // build the call is held back until the builder returns, which gives the builder time to set
  // fields that Awake reads.
  engine.Scenes().Add("main", [&](Engine& e) {
    auto* recorder = AddRecorder(e.CreateObject("o"), "");
    recorder->tag = "configured";  // a layout setting, made before the creation call
    // This has to be noted inside the builder: by the time LoadSceneNow returns, the awake line
    // has been written and the two cases could no longer be told apart.
    seen = lines.empty() ? "no calls during the build" : "called too early";
  });
  ASSERT_TRUE(engine.LoadSceneNow("main"));
  EXPECT_EQ(seen, "no calls during the build");
  EXPECT_EQ(lines, (std::vector<std::string>{"configured:awake"}));
}

TEST_F(EngineTest, ObjectsMadeDuringATickStartWithinTheSameFrame) {
  // The template is created before the spawner, so its tick line comes before the clone's awake
  // line. It is hidden but still gets its calls, which accounts for one of the two frame lines at
  // the end.
  GameObject* templ = engine.CreateObject("template");
  templ->SetActive(false);
  AddRecorder(templ, "t");
  GameObject* list = engine.CreateObject("list");
  auto* spawner = engine.CreateObject("spawner")->AddComponent<Spawner>();
  spawner->templateObject = templ;
  spawner->parent = list;
  // One frame of one step: the template starts and ticks, the spawner's tick makes the clone, and
  // the clone wakes and starts. The clone gets no tick of its own in this frame, only the
  // per-frame call.
  engine.RunFrame(0.02);
  ASSERT_EQ(list->ChildCount(), 1u);
  // The clone was created inside the tick and started before the frame's per-frame calls.
  EXPECT_EQ(lines, (std::vector<std::string>{"t:awake", "t:start", "t:tick", "t:awake", "t:start",
                                             "t:frame", "t:frame"}));
}

TEST_F(EngineTest, CloneIsLastChildWithCopiedSettingsAndReferencesIntoTheClone) {
  GameObject* templ = engine.CreateObject("entry");
  auto* label = templ->AddComponent<Label>();
  label->SetText("first");
  label->fontSize = 21;
  templ->AddComponent<Wired>()->text = label;
  GameObject* list = engine.CreateObject("list");
  // A sibling that is already there makes the clone's place visible: it must get index 1, not 0.
  engine.CreateObject("existing", list);

  GameObject* clone = engine.Instantiate(*templ, list);
  ASSERT_EQ(list->ChildCount(), 2u);
  EXPECT_EQ(list->Child(1), clone);
  auto* clonedLabel = clone->GetComponent<Label>();
  ASSERT_NE(clonedLabel, nullptr);
  EXPECT_NE(clonedLabel, label);
  EXPECT_EQ(clonedLabel->Text(), "first");
  EXPECT_EQ(clonedLabel->fontSize, 21);
  // The template's reference pointed at its own label. The clone's must point at the clone's
  // label, or changing one row would write into the other.
  EXPECT_EQ(clone->GetComponent<Wired>()->text.Get(), clonedLabel);
  // Changed after cloning, to show that the two labels do not share their text.
  label->SetText("second");
  EXPECT_EQ(clonedLabel->Text(), "first");
}

// Covers a reference to the template itself, to a child, to a component two levels down, and
// between two components in both directions. The rule is one of place: a target inside the
// template's tree is swapped for its counterpart in the clone, and any other target is kept.
TEST_F(EngineTest, EveryDeclaredReferenceIntoTheTemplateFollowsTheClone) {
  GameObject* templ = engine.CreateObject("entry");
  auto* label = templ->AddComponent<Label>();
  GameObject* inner = engine.CreateObject("inner", templ);
  GameObject* deeper = engine.CreateObject("deeper", inner);
  auto* innerLabel = deeper->AddComponent<Label>();
  GameObject* outside = engine.CreateObject("outside");
  GameObject* gone = engine.CreateObject("gone", templ);
  auto* wired = templ->AddComponent<Wired>();
  auto* peer = inner->AddComponent<Wired>();
  wired->text = label;
  wired->self = templ;
  wired->inner = inner;
  wired->innerLabel = innerLabel;
  wired->peer = peer;
  wired->outside = outside;
  wired->gone = gone;
  wired->rows = {Ref<GameObject>(inner), Ref<GameObject>(outside)};
  peer->peer = wired;  // a reference back up to the template's top
  // The frame that follows carries the destruction out. Without it the object would still be in
  // the template and would be cloned along with the rest.
  engine.Destroy(gone);
  engine.RunFrame(0.02);

  // The clone is placed under `outside`, which some references also point to. Being the clone's
  // parent does not make it part of the clone, so those references stay as they are.
  GameObject* clone = engine.Instantiate(*templ, outside);
  auto* copy = clone->GetComponent<Wired>();
  ASSERT_NE(copy, nullptr);
  GameObject* cloneInner = clone->FindChild("inner");
  ASSERT_NE(cloneInner, nullptr);
  EXPECT_EQ(copy->text.Get(), clone->GetComponent<Label>());
  EXPECT_EQ(copy->self.Get(), clone);
  EXPECT_EQ(copy->inner.Get(), cloneInner);
  EXPECT_EQ(copy->innerLabel.Get(), cloneInner->FindChild("deeper")->GetComponent<Label>());
  EXPECT_EQ(copy->peer.Get(), cloneInner->GetComponent<Wired>());
  EXPECT_EQ(cloneInner->GetComponent<Wired>()->peer.Get(), copy);
  EXPECT_EQ(copy->outside.Get(), outside);  // outside the template: kept
  EXPECT_EQ(copy->unset.Get(), nullptr);
  EXPECT_EQ(copy->gone.Get(), nullptr);
  ASSERT_EQ(copy->rows.size(), 2u);
  EXPECT_EQ(copy->rows[0].Get(), cloneInner);
  EXPECT_EQ(copy->rows[1].Get(), outside);
  // The template keeps its own.
  EXPECT_EQ(wired->inner.Get(), inner);
  EXPECT_EQ(peer->peer.Get(), wired);
  // A copy made outside a clone is a plain copy.
  Ref<GameObject> plain = wired->inner;
  // The redirecting belongs to Instantiate alone; copying a reference by hand must leave its
  // target unchanged.
  EXPECT_EQ(plain.Get(), inner);
}

TEST_F(EngineTest, FrameHooksFrameTheComponentsCallsAndTheEndOfFrameHookRunsAtQuit) {
  AddRecorder(engine.CreateObject("o"), "o");
  engine.SetBeginFrameHook([this] { lines.push_back("begin"); });
  engine.SetEndOfFrameHook([this] { lines.push_back("end"); });
  engine.SetDrawHook([this] { lines.push_back("draw"); });
  lines.clear();
  engine.RunFrame(0.02);
  // The begin hook comes before even the first start call, and drawing comes after the
  // end-of-frame hook, so what that hook changes can still be drawn in the same frame.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"begin", "o:start", "o:tick", "o:frame", "end", "draw"}));
  lines.clear();
  engine.RunQuitSequence();
  // At quit the end-of-frame hook runs twice, once after the quit calls while the components still
  // live and once after they are destroyed. The begin and draw hooks do not run.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"o:quit-request", "o:quit", "end", "o:destroy", "end"}));
  // A failing hook is reported and the frame goes on.
  Engine other;
  // A second engine without components is used, so the draw hook's line can come only from the
  // frame in which the other hook threw.
  other.SetEndOfFrameHook([] { throw std::runtime_error("disk full"); });
  other.SetDrawHook([this] { lines.push_back("drawn"); });
  other.RunFrame(0.02);
  EXPECT_EQ(logged.back(), "error: end of frame: disk full");
  EXPECT_EQ(lines.back(), "drawn");
}

// Update comes from a base class: the frame still calls it.
class Ticking : public Component {
 public:
  // Name is virtual so that the line shows which class was really called, even though the hook
  // itself sits in the base.
  void Update(float) override { journal->push_back(Name() + ":frame"); }
  virtual std::string Name() const { return "ticking"; }
};
// Overrides Name but not Update, so an "inherits:frame" line proves that the inherited hook was
// found.
class Inherits : public Ticking {
 public:
  std::string Name() const override { return "inherits"; }
};

TEST_F(EngineTest, FrameCallsReachEveryClassWithTheHookInCreationOrder) {
  engine.CreateObject("a")->AddComponent<Inherits>();
  engine.CreateObject("b")->AddComponent<Label>();  // no tick or frame calls of its own
  engine.CreateObject("c")->AddComponent<Ticking>();
  AddRecorder(engine.CreateObject("d"), "d");
  // This first frame takes the start call out of the way; only the second one is compared.
  engine.RunFrame(0.02);
  lines.clear();
  engine.RunFrame(0.02);
  // Ticks for the whole tree come before any per-frame call, which puts d's tick first although d
  // was created last. Within the per-frame calls the order is that of creation: a, c, d. The label
  // on b writes nothing.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"d:tick", "inherits:frame", "ticking:frame", "d:frame"}));
}

TEST_F(EngineTest, LookupsByNameAndTypeFollowCreationClonesRenamesDestructionAndScenes) {
  GameObject* first = engine.CreateObject("first");
  GameObject* second = engine.CreateObject("second");
  // This one is created first but sits under `second`, while the next sits under `first`. A lookup
  // that went by creation order would return the wrong one of the two.
  GameObject* late = engine.CreateObject("x", second);
  GameObject* early = engine.CreateObject("x", first);  // made later, but first in layout
  early->AddComponent<Label>();
  EXPECT_EQ(engine.Find("x"), early);
  EXPECT_EQ(engine.FindAll("x"), (std::vector<GameObject*>{early, late}));
  EXPECT_EQ(engine.CountNamed("x"), 2u);
  EXPECT_EQ(engine.FindComponents<Label>().size(), 1u);

  GameObject* clone = engine.Instantiate(*early, second);
  // The clone takes over the name "x" and comes last, because it was added under `second` behind
  // `late`.
  EXPECT_EQ(engine.FindAll("x"), (std::vector<GameObject*>{early, late, clone}));
  EXPECT_EQ(engine.FindComponents<Label>(),
            (std::vector<Label*>{early->GetComponent<Label>(), clone->GetComponent<Label>()}));

  // A rename counts for lookups at once, without a frame in between: the old name loses the object
  // and the new one finds it.
  late->SetName("y");
  EXPECT_EQ(engine.FindAll("x"), (std::vector<GameObject*>{early, clone}));
  EXPECT_EQ(engine.Find("y"), late);

  engine.Destroy(early);
  EXPECT_EQ(engine.CountNamed("x"), 2u);  // until the end of the frame
  // The frame's end removes `early` from the lookups by name and by type alike, and leaves its
  // clone in both.
  engine.RunFrame(0.02);
  EXPECT_EQ(engine.FindAll("x"), (std::vector<GameObject*>{clone}));
  EXPECT_EQ(engine.FindComponents<Label>(), (std::vector<Label*>{clone->GetComponent<Label>()}));
  EXPECT_EQ(engine.Find("nowhere"), nullptr);
  EXPECT_TRUE(engine.FindAll("nowhere").empty());

  engine.Scenes().Add("other", [](Engine& e) { e.CreateObject("x")->AddComponent<Label>(); });
  ASSERT_TRUE(engine.LoadSceneNow("other"));
  ASSERT_EQ(engine.CountNamed("x"), 1u);
  // The earlier objects named "x" all had a parent, so one without a parent must come from the new
  // scene.
  EXPECT_EQ(engine.Find("x")->Parent(), nullptr);
  EXPECT_EQ(engine.CountNamed("y"), 0u);
  EXPECT_EQ(engine.FindComponents<Label>().size(), 1u);
}

// These three add nothing to Label. Being separate classes is the point, since a lookup for Label
// has to return them too.
class Caption : public Label {};
class Badge : public Label {};
class Note : public Label {};

TEST_F(EngineTest, ALookupByTypeFindsEveryClassOfThatTypeWheneverItWasFirstMade) {
  Label* first = engine.CreateObject("a")->AddComponent<Label>();
  // Made and destroyed before any lookup, so the engine has met the class Badge while no Badge is
  // alive when the first lookup runs.
  engine.CreateObject("gone")->AddComponent<Badge>();
  Caption* caption = engine.CreateObject("b")->AddComponent<Caption>();
  Label* third = engine.CreateObject("c")->AddComponent<Label>();
  engine.Destroy(engine.Find("gone"));
  engine.RunFrame(0.02);
  // The first lookup finds what was made before it, in creation order across the classes.
  EXPECT_EQ(engine.FindComponents<Label>(), (std::vector<Label*>{first, caption, third}));
  // Later ones are filed as they come: a class first seen now, and one seen before the lookup.
  Note* note = engine.CreateObject("d")->AddComponent<Note>();
  Badge* badge = engine.CreateObject("e")->AddComponent<Badge>();
  // The new objects come after those the first lookup found, so the result is still in creation
  // order and not grouped by class.
  EXPECT_EQ(engine.FindComponents<Label>(),
            (std::vector<Label*>{first, caption, third, note, badge}));
  // A lookup for a derived class must not return plain labels or its sibling classes.
  EXPECT_EQ(engine.FindComponents<Badge>(), (std::vector<Badge*>{badge}));
  EXPECT_EQ(engine.FindComponents<Caption>(), (std::vector<Caption*>{caption}));
  // No Recorder is made in this test, and asking for such a class gives an empty list.
  EXPECT_TRUE(engine.FindComponents<Recorder>().empty());
}

TEST_F(EngineTest, ManyDestroyedInOneFrameGoInOnePassAndTheRestCloseUp) {
  GameObject* list = engine.CreateObject("list");
  std::vector<GameObject*> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back(engine.CreateObject("row", list));
    AddRecorder(rows.back(), std::to_string(i));
  }
  engine.RunFrame(0.02);
  // Reading the first changed place also resets it. Taken here, it discards the changes from
  // adding the ten rows, so the later reading reflects the destructions alone.
  list->TakeFirstChangedChild();
  lines.clear();
  // The indexes are out of order on purpose: the destroy calls must follow the order of the
  // requests, while the remaining rows must keep the order of the layout.
  for (int i : {7, 2, 3, 9}) {
    engine.Destroy(rows[i]);
  }
  engine.RunFrame(0.02);
  // Destruction calls in the order asked for, after the frame's own calls.
  const std::vector<std::string> destroyed(lines.end() - 4, lines.end());
  EXPECT_EQ(destroyed,
            (std::vector<std::string>{"7:destroy", "2:destroy", "3:destroy", "9:destroy"}));
  ASSERT_EQ(list->ChildCount(), 6u);
  // The rows that were not destroyed. The pointers at 7, 2, 3 and 9 are no longer valid and must
  // not be used from here on.
  const int kept[] = {0, 1, 4, 5, 6, 8};
  for (std::size_t i = 0; i < 6; ++i) {
    // Closing the gaps has to renumber as well: row 4 moves from place 4 to place 2, and its
    // IndexInParent must say so.
    EXPECT_EQ(list->Child(i), rows[kept[i]]);
    EXPECT_EQ(list->Child(i)->IndexInParent(), i);
  }
  // The lowest place touched is reported, here 2, although 7 was the first row asked for.
  EXPECT_EQ(list->TakeFirstChangedChild(), 2u);  // the first place that changed
  EXPECT_EQ(list->TakeFirstChangedChild(), GameObject::kNoChange);
  EXPECT_EQ(engine.CountNamed("row"), 6u);
}

TEST_F(EngineTest, AChildMovedAmongItsSiblingsKeepsTheOthersInOrder) {
  GameObject* list = engine.CreateObject("list");
  std::vector<GameObject*> rows;
  for (int i = 0; i < 5; ++i) {
    rows.push_back(engine.CreateObject("row" + std::to_string(i), list));
  }
  list->TakeFirstChangedChild();
  // Spells the order with the last character of each name, so "01234" means row0 to row4 in their
  // first places.
  auto order = [list] {
    std::string names;
    for (const auto& child : list->Children()) {
      names += child->Name().back();
    }
    return names;
  };
  // From 01234, row4 goes to place 1 and pushes 1, 2 and 3 back by one, giving 04123. Place 0 is
  // untouched, so the first change is at 1.
  rows[4]->SetSiblingIndex(1);
  EXPECT_EQ(order(), "04123");
  EXPECT_EQ(list->TakeFirstChangedChild(), 1u);
  // Row0 leaves place 0 and the others move up, giving 41230, so the change starts at 0.
  rows[0]->SetSiblingIndex(99);  // past the end: the last place
  EXPECT_EQ(order(), "41230");
  EXPECT_EQ(list->TakeFirstChangedChild(), 0u);
  rows[2]->SetSiblingIndex(2);  // where it is already: nothing changes
  EXPECT_EQ(list->TakeFirstChangedChild(), GameObject::kNoChange);
  for (std::size_t i = 0; i < list->ChildCount(); ++i) {
    EXPECT_EQ(list->Child(i)->IndexInParent(), i);
  }
  // A destruction afterwards still finds every object in its place.
  engine.Destroy(rows[1]);
  engine.RunFrame(0.02);
  // Taking row1 out of 41230 leaves 4230, so the earlier moves have not confused which object sits
  // where.
  EXPECT_EQ(order(), "4230");
}

TEST_F(EngineTest, AButtonBoundToItsOwnObjectPressesForEachCloneItsOwn) {
  GameObject* templ = engine.CreateObject("row");
  GameObject* remove = engine.CreateObject("remove", templ);
  std::vector<GameObject*> pressed;
  // The handler receives the button's object as an argument and captures nothing about the row.
  // One binding made on the template can therefore serve its clones, each press naming its own row
  // through the parent.
  remove->AddComponent<Button>()->BindToOwnObject(
      "remove", [&pressed](GameObject& button) { pressed.push_back(button.Parent()); });
  GameObject* list = engine.CreateObject("list");
  GameObject* first = engine.Instantiate(*templ, list);
  GameObject* second = engine.Instantiate(*templ, list);
  // The second clone is pressed first, so handlers mixed up between the clones would show as a
  // wrong order.
  second->FindChild("remove")->GetComponent<Button>()->Press();
  first->FindChild("remove")->GetComponent<Button>()->Press();
  EXPECT_EQ(pressed, (std::vector<GameObject*>{second, first}));
}

TEST_F(EngineTest, DestructionWaitsForTheEndOfTheFrame) {
  GameObject* list = engine.CreateObject("list");
  GameObject* child = engine.CreateObject("child", list);
  AddRecorder(child, "c");
  // A reference held outside the tree: it stays set after Destroy is called and empties once the
  // object has really gone, with nobody resetting it.
  Ref<GameObject> ref(child);
  engine.RunFrame(0.02);
  lines.clear();
  engine.Destroy(child);
  engine.Destroy(list);  // the parent too: the child goes with it, once
  EXPECT_EQ(engine.Find("child"), child);
  EXPECT_TRUE(ref);
  engine.RunFrame(0.02);
  // An object marked for destruction still gets its tick and frame calls in that last frame. The
  // single destroy line shows that being asked for twice, directly and through the parent, does
  // not destroy it twice.
  EXPECT_EQ(lines, (std::vector<std::string>{"c:tick", "c:frame", "c:destroy"}));
  EXPECT_EQ(engine.Find("child"), nullptr);
  EXPECT_EQ(engine.Find("list"), nullptr);
  EXPECT_FALSE(ref);
}

TEST_F(EngineTest, SceneLoadReplacesAllButMarkedObjectsAtTheEndOfTheFrame) {
  engine.Scenes().Add("one", [&](Engine& e) { AddRecorder(e.CreateObject("first"), "one"); });
  engine.Scenes().Add("two", [&](Engine& e) { AddRecorder(e.CreateObject("second"), "two"); });
  ASSERT_TRUE(engine.LoadSceneNow("one"));
  GameObject* keeper = engine.CreateObject("keeper");
  engine.CreateObject("keeperChild", keeper);
  // If the mark stayed on the child alone, its parent would go with the old scene and take the
  // child along.
  engine.MarkSurviveSceneLoads(engine.Find("keeperChild"));  // marks the top of its tree
  engine.RunFrame(0.02);
  lines.clear();

  // This only files the request. The old scene stays in place and still runs its calls in the
  // coming frame, before it is replaced.
  engine.LoadScene("two");
  EXPECT_NE(engine.Find("first"), nullptr);
  engine.RunFrame(0.02);
  EXPECT_EQ(engine.ActiveSceneName(), "two");
  EXPECT_EQ(engine.Find("first"), nullptr);
  EXPECT_NE(engine.Find("second"), nullptr);
  EXPECT_NE(engine.Find("keeperChild"), nullptr);
  // The new scene has started before the next frame's input can reach it.
  EXPECT_EQ(lines, (std::vector<std::string>{"one:tick", "one:frame", "one:destroy", "two:awake",
                                             "two:start"}));
  // An unknown name is found out when the load is due, at the frame's end. The running scene is
  // kept and an error line is logged.
  engine.LoadScene("nowhere");
  engine.RunFrame(0.02);
  EXPECT_EQ(engine.ActiveSceneName(), "two");
  EXPECT_EQ(logged.back(), "error: there is no scene named 'nowhere'");
}

// The reference is left unset on purpose. `reached` stays false when using it ends the Start call
// early.
class Stepper : public Component {
 public:
  Ref<Label> label{"label"};
  void Start() override {
    label->SetText("one");  // fails when unset: the steps before it stay done
    reached = true;
  }
  bool reached = false;
};

TEST_F(EngineTest, UnsetReferenceEndsTheCallWithAnErrorLineAndTheAppGoesOn) {
  GameObject* object = engine.CreateObject("o");
  auto* stepper = object->AddComponent<Stepper>();
  AddRecorder(object, "r");
  engine.RunFrame(0.02);
  EXPECT_FALSE(stepper->reached);
  ASSERT_FALSE(logged.empty());
  // The line is put together from the class, the call that was running and the name given to the
  // reference.
  EXPECT_EQ(logged.front(), "error: Stepper.Start: the reference 'label' is not set");
  EXPECT_EQ(lines.back(), "r:frame");  // the other component went on
}

TEST_F(EngineTest, QuitRequestEndsAtTheEndOfTheFrame) {
  AddRecorder(engine.CreateObject("o"), "o");
  engine.RunFrame(0.02);
  // Asking to quit does not cut the frame short: tick and frame calls still run, and the quit
  // sequence follows them.
  engine.RequestQuit();
  lines.clear();
  engine.RunFrame(0.02);
  EXPECT_TRUE(engine.HasQuit());
  EXPECT_EQ(lines, (std::vector<std::string>{"o:tick", "o:frame", "o:quit-request", "o:quit",
                                             "o:destroy"}));
  // After quitting, running a frame does nothing, so the count stays at the five lines above.
  engine.RunFrame(0.02);
  EXPECT_EQ(lines.size(), 5u);
}

TEST_F(EngineTest, WorldPositionAndRotationComposeThroughParents) {
  GameObject* holder = engine.CreateObject("holder");
  holder->SetLocalPosition({100, 200, 0});
  GameObject* marker = engine.CreateObject("marker", holder);
  marker->SetLocalPosition({10, 0, 0});
  EXPECT_EQ(marker->Position(), (Vector3{110, 200, 0}));
  holder->SetRotation(90);  // counter-clockwise: +x turns to screen up (-y)
  // The marker's offset (10, 0) turns to (0, -10) because y grows downwards. Added to the holder
  // at (100, 200), that gives (100, 190).
  EXPECT_NEAR(marker->Position().x, 100, 1e-4);
  EXPECT_NEAR(marker->Position().y, 190, 1e-4);
  marker->SetRotation(-45);  // world rotation, whatever the parent's
  EXPECT_FLOAT_EQ(marker->Rotation(), -45);
  // The local angle is the world angle less the parent's: -45 - 90 = -135.
  EXPECT_FLOAT_EQ(marker->LocalRotation(), -135);
  // The target is a world position, so it must be turned back through the parent. From (100, 200)
  // the marker needs an offset of (-100, -200), which under the 90 degree turn is the local
  // position (200, -100).
  marker->SetPosition({0, 0, 5});
  EXPECT_NEAR(marker->Position().x, 0, 1e-3);
  EXPECT_NEAR(marker->Position().y, 0, 1e-3);
  EXPECT_EQ(marker->Position().z, 5);
}

}  // namespace

/*
 * Checks clones of a template whose top object is made at once and whose parts wait. The parts are
 * cloned when EnsureBuilt or a Build::Waiting lookup needs them, or when the template is destroyed
 * before the clone; the Row's Made hook then fills them in. The fixture keeps a hidden template
 * row and an empty list for the clones. Hooks write to one journal, whose order shows what was
 * made, called and destroyed, and a clone destroyed while waiting leaves no line.
 */
#include "platform/engine/deferred_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace {

// Points at the running fixture's lines from SetUp to TearDown; the hooks below write through it.
std::vector<std::string>* journal = nullptr;

// A row's text, and the calls it gets.
class Text : public Component {
 public:
  std::string text;
  void Start() override { journal->push_back("start " + text); }
  void Update(float) override {
    // A clone made whole by Instantiate keeps the template's text, since no Row fills it in, and
    // its frames stay out of the journal.
    if (text != "template") {
      journal->push_back("frame " + text);
    }
  }
  void OnDestroy() override { journal->push_back("destroy " + text); }
};

// Points at the row's text, as a row's own component does.
class Holder : public Component {
 public:
  Ref<Text> text{"text"};
};

class Row : public DeferredParts {
 public:
  explicit Row(std::string text) : text_(std::move(text)) {}
  // Runs once the parts are cloned, which is why the Text can be found here and its copied
  // "template" replaced.
  void Made(GameObject& object) override {
    object.GetComponentInChildren<Text>()->text = text_;
    journal->push_back("made " + text_);
  }

 private:
  std::string text_;
};

class DeferredPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &lines;
    // A hidden template of a row: a holder on the row, its text on a child.
    templates = engine.CreateObject("templates");
    // Hidden before the row is added, so the template's own Text gets no frame calls.
    templates->SetActive(false);
    row = engine.CreateObject("row", templates);
    row->SetSize(100, 40);
    GameObject* label = engine.CreateObject("label", row);
    label->AddComponent<Text>()->text = "template";
    row->AddComponent<Holder>()->text = label->GetComponent<Text>();
    list = engine.CreateObject("list");
    // Lets the setup's own calls happen, then drops their lines, so each test begins with an empty
    // journal.
    engine.RunFrame(Engine::kFixedStep);
    lines.clear();
  }
  void TearDown() override { journal = nullptr; }

  GameObject* Defer(const std::string& text, GameObject* parent = nullptr) {
    return engine.InstantiateDeferred(*row, parent ? parent : list, std::make_unique<Row>(text));
  }
  static std::string TextOf(const GameObject& object) {
    // The Text sits on a child, so the object's parts must be there before this is called.
    return object.GetComponentInChildren<Text>()->text;
  }

  Engine engine;
  std::vector<std::string> lines;
  GameObject* templates = nullptr;
  GameObject* row = nullptr;
  GameObject* list = nullptr;
};

TEST_F(DeferredPartsTest, TheTopObjectIsThereAtOnceAndThePartsWhenFirstAskedFor) {
  GameObject* a = Defer("a");
  GameObject* b = Defer("b");
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(list->ChildCount(), 2u);
  EXPECT_EQ(a->Name(), "row");
  EXPECT_EQ(a->Size().width, 100);
  EXPECT_NE(a->Deferred(), nullptr);
  EXPECT_TRUE(lines.empty());  // nothing made, nothing called

  engine.EnsureBuilt(*a);
  EXPECT_EQ(a->ChildCount(), 1u);
  EXPECT_EQ(a->Deferred(), nullptr);
  EXPECT_EQ(a->Child(0)->Name(), "label");
  EXPECT_EQ(TextOf(*a), "a");
  // The reference in the parts points into this clone, not the template.
  EXPECT_EQ(a->GetComponent<Holder>()->text.Get(), a->Child(0)->GetComponent<Text>());
  // Making a's parts leaves the other clone of the same template waiting.
  EXPECT_NE(b->Deferred(), nullptr);

  // Their first activation counts as made with the object; their frame calls run.
  lines.clear();
  engine.RunFrame(Engine::kFixedStep);
  // The frame calls the new Text's Update but not its Start: there is no "start a" line.
  EXPECT_EQ(lines, std::vector<std::string>{"frame a"});
}

TEST_F(DeferredPartsTest, LookupsOfWhatThePartsCarryFindEveryClone) {
  Defer("a");
  engine.Instantiate(*row, list);  // a clone made whole, between two deferred ones
  Defer("c");
  using Lookup = void (*)(Engine&, std::vector<std::string>&);
  const std::vector<std::pair<const char*, Lookup>> lookups = {
      {"by the name of a part",
       [](Engine& e, std::vector<std::string>& out) {
         out.push_back(std::to_string(e.CountNamed("label", Build::Waiting)));
       }},
      {"by the type of a part",
       [](Engine& e, std::vector<std::string>& out) {
         for (Text* text : e.FindComponents<Text>(Build::Waiting)) {
           out.push_back(text->text);
         }
       }},
      {"by a walk of every object",
       [](Engine& e, std::vector<std::string>& out) {
         e.ForEachObject(Build::Waiting, [&](GameObject& object) {
           if (auto* text = object.GetComponent<Text>()) {
             out.push_back(text->text);
           }
         });
       }},
  };
  // Four labels: the template's, the whole clone's and one for each deferred clone. The texts come
  // in tree order, even though the parts of "a" and "c" were made late.
  const std::vector<std::vector<std::string>> expected = {
      {"4"}, {"template", "a", "template", "c"}, {"template", "a", "template", "c"}};
  // The lookups share one engine, so the first makes the waiting parts and the other two check
  // that they are found in the same places afterwards.
  for (std::size_t i = 0; i < lookups.size(); ++i) {
    SCOPED_TRACE(lookups[i].first);
    std::vector<std::string> found;
    lookups[i].second(engine, found);
    EXPECT_EQ(found, expected[i]);
  }
}

TEST_F(DeferredPartsTest, TheTopObjectsOwnNameNeedsNoParts) {
  GameObject* a = Defer("a");
  // The template and the clone are both named "row". The clone's own name is known without its
  // parts, so even a lookup that may build leaves it waiting.
  EXPECT_EQ(engine.CountNamed("row", Build::Waiting), 2u);
  EXPECT_NE(a->Deferred(), nullptr);
}

TEST_F(DeferredPartsTest, AChildAddedToADeferredCloneOnceBuiltComesAfterItsOwnParts) {
  GameObject* a = Defer("a");
  // The parts are made first, so "label" is already child 0 when "extra" is added.
  engine.EnsureBuilt(*a);
  engine.CreateObject("extra", a);
  ASSERT_EQ(a->ChildCount(), 2u);
  EXPECT_EQ(a->Child(0)->Name(), "label");
  EXPECT_EQ(a->Child(1)->Name(), "extra");
}

TEST_F(DeferredPartsTest, ACloneOfAListCopiesItsDeferredRowsWhole) {
  Defer("a");
  // Makes the waiting rows under the list before it is copied. The copy then has the text "a" that
  // the Row wrote, not the template's.
  engine.EnsureTreeBuilt(*list);
  GameObject* copy = engine.Instantiate(*list, nullptr);
  ASSERT_EQ(copy->ChildCount(), 1u);
  EXPECT_EQ(TextOf(*copy->Child(0)), "a");
}

TEST_F(DeferredPartsTest, DestroyingWhatWaitsNeverMakesIt) {
  GameObject* a = Defer("a");
  engine.Destroy(a);
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(list->ChildCount(), 0u);
  EXPECT_TRUE(lines.empty());
  // The rows and their template going together make nothing either.
  Defer("b");
  Defer("c");
  // Both are destroyed before the frame runs. The rows are going as well, so the loss of their
  // template must not make their parts, and the template's Text writes the only line.
  engine.Destroy(list);
  engine.Destroy(templates);
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(lines, std::vector<std::string>{"destroy template"});
  EXPECT_EQ(engine.CountNamed("label", Build::Waiting), 0u);
}

TEST_F(DeferredPartsTest, ARowThatOutlivesItsTemplateIsMadeBeforeTheTemplateGoes) {
  GameObject* a = Defer("a");
  engine.Destroy(templates);
  engine.RunFrame(Engine::kFixedStep);
  // The template's Text gets its destruction call first, but the template can still be cloned at
  // that point, and a's parts are made from it in the same frame.
  EXPECT_EQ(lines, (std::vector<std::string>{"destroy template", "made a"}));
  ASSERT_EQ(a->ChildCount(), 1u);
  EXPECT_EQ(TextOf(*a), "a");
  // The finished row no longer depends on the template and is destroyed like any other object.
  engine.Destroy(a);
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(lines.back(), "destroy a");
}

TEST_F(DeferredPartsTest, PartsMadeFromADestructionCallAreDestroyedWithTheirObject) {
  // A component on the list that reads its rows while they go.
  class Reader : public Component {
   public:
    void OnDestroy() override {
      for (const auto& child : GetGameObject().Children()) {
        // Adds children to the row, not to the list, so the sequence being walked here does not
        // change.
        GetEngine().EnsureBuilt(*child);
        journal->push_back("read " + child->GetComponentInChildren<Text>()->text);
      }
    }
  };
  list->AddComponent<Reader>();
  Defer("a");
  engine.Destroy(list);
  engine.RunFrame(Engine::kFixedStep);
  // The row is already going when its parts are made, yet they can be read and still get their own
  // destruction call, so nothing is left behind.
  EXPECT_EQ(lines, (std::vector<std::string>{"made a", "read a", "destroy a"}));
  EXPECT_EQ(engine.CountNamed("label"), 1u);  // the template's own
}

}  // namespace

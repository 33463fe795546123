/*
 * Checks which objects VisibleObjects::Walk hands to its callback, in what order, and with what
 * rectangle, rotation and clip. Scenes are built directly on an engine, then walked while the
 * callback collects names, label texts or whole entries. For scroll lists the walk must stay near
 * the viewport however long the list is; VisibleRange, which gives a first index and one past the
 * last, is also tested directly.
 */
#include "platform/input/visible_objects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/screen_scene.h"

using namespace screen_scene;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> VisitedNames(Engine& engine) {
  std::vector<std::string> names;
  VisibleObjects::Walk(engine, [&](const VisibleObject& v) { names.push_back(v.object->Name()); });
  return names;
}

TEST(VisibleObjectsTest, VisitsShownObjectsParentsFirstAndSkipsHiddenSubtrees) {
  Engine engine;
  GameObject* a = MakePanel(engine, "a");
  GameObject* a1 = Make(engine, a, "a1", {});
  Make(engine, a1, "a1x", {});
  Make(engine, a, "a2", {})->SetActive(false);
  // a2x is itself active, so it can be left out only because its parent a2 is hidden.
  Make(engine, engine.Find("a2"), "a2x", {});
  Make(engine, a, "a3", {});
  GameObject* b = MakePanel(engine, "b");
  Make(engine, b, "b1", {});
  // The order is depth first: a1x comes before its parent's sibling a3, and everything under a
  // comes before b.
  EXPECT_THAT(VisitedNames(engine), ElementsAre("a", "a1", "a1x", "a3", "b", "b1"));

  a->SetActive(false);
  b->SetActive(false);
  EXPECT_THAT(VisitedNames(engine), ElementsAre());
}

TEST(VisibleObjectsTest, RectanglesAndRotationsFollowTheWorldTransform) {
  Engine engine;
  GameObject* holder = Make(engine, nullptr, "FxHolder", {180, 200, 0, 0});
  holder->SetLocalRotation(90);
  // y grows downwards, so (0, -100) lies above the holder. The holder's quarter turn makes that
  // offset (-100, 0), and from (180, 200) the marker lands at (80, 200).
  GameObject* marker = Make(engine, holder, "marker", {0, -100, 10, 10});
  GameObject* inner = Make(engine, marker, "inner", {5, 5, 2, 2});
  inner->SetLocalRotation(-30);
  std::vector<VisibleObject> seen;
  VisibleObjects::Walk(engine, [&](const VisibleObject& v) { seen.push_back(v); });
  // Stops the test here on a wrong count, as seen[1] is read below.
  ASSERT_EQ(seen.size(), 3u);
  for (const VisibleObject& v : seen) {
    SCOPED_TRACE(v.object->Name());
    EXPECT_NEAR(v.rect.x, v.object->Position().x, 1e-3);
    EXPECT_NEAR(v.rect.y, v.object->Position().y, 1e-3);
    EXPECT_NEAR(v.rotation, v.object->Rotation(), 1e-3);
    EXPECT_EQ(v.rect.width, v.object->Size().width);
  }
  // A quarter turn counter-clockwise brings the marker from above the holder to its left.
  EXPECT_NEAR(seen[1].rect.x, 80, 1e-3);
  EXPECT_NEAR(seen[1].rect.y, 200, 1e-3);
}

TEST(VisibleObjectsTest, LongListVisitsOnlyTheLinesInItsViewport) {
  Engine engine;
  GameObject* panel = MakePanel(engine, "panel");
  constexpr CanvasRect kViewport{16, 100, 328, 200};
  ScrollView* view = MakeList(engine, panel, kViewport, 10000, {});
  const float pitch = view->Pitch();
  struct Case {
    float scroll;
    std::size_t firstVisible;
  };
  for (const Case& c : {Case{0, 0}, Case{-5000 * pitch, 5000}, Case{-9996 * pitch, 9996}}) {
    SCOPED_TRACE(c.scroll);
    view->GetGameObject().SetLocalPosition({0, c.scroll, 0});
    std::vector<std::string> lines;
    VisibleObjects::Walk(engine, [&](const VisibleObject& v) {
      if (v.object->Name() == "line") {
        lines.push_back(v.object->GetComponent<Label>()->Text());
        // The clip is the viewport's rectangle in canvas units and does not move with the scrolled
        // container.
        EXPECT_EQ(v.clip, kViewport);
      } else if (v.object->Name() == "listItemFolder") {
        EXPECT_EQ(v.clip, kViewport);
      }
    });
    // The lines that meet the viewport (and one beyond each edge), never the whole list.
    const std::size_t perViewport = static_cast<std::size_t>(kViewport.height / pitch) + 1;
    // With a pitch of 54, a height of 200 gives 3 + 1 = 4 lines, so at most 6 of the 10000 may be
    // visited.
    EXPECT_LE(lines.size(), perViewport + 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Line " + std::to_string(c.firstVisible)),
              lines.end());
    const std::size_t last = std::min<std::size_t>(9999, c.firstVisible + perViewport - 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Line " + std::to_string(last)), lines.end());
  }
}

TEST(VisibleObjectsTest, VisibleRangeHandlesEmptyAndDegenerateLists) {
  Engine engine;
  GameObject* port = Make(engine, nullptr, "viewport", {0, 0, 100, 100});
  GameObject* container = Make(engine, port, "list", {0, 0, 100, 0});
  auto* view = container->AddComponent<ScrollView>();
  using Range = std::pair<std::size_t, std::size_t>;
  const CanvasRect viewport{0, 0, 100, 100};
  // top is where the container's upper edge lies on the canvas; scrolling down makes it negative.
  auto range = [&](float top) {
    return VisibleObjects::VisibleRange(*container, *view, top, viewport);
  };
  EXPECT_EQ(range(0), Range(0, 0));
  // The children have empty rectangles, so the range below has to come from the view's pitch and
  // not from their sizes.
  for (int i = 0; i < 5; ++i) {
    Make(engine, container, "line", {});
  }
  EXPECT_EQ(range(0), Range(0, 3));  // two lines of 54 meet 100 units, and one beyond
  // Scrolled far past either end, nothing is visible; a zero pitch visits every child.
  EXPECT_EQ(range(1e6f).first, range(1e6f).second);
  // Only emptiness is checked, as first equals second; which index an empty range holds is left
  // open.
  EXPECT_EQ(range(-1e6f).first, range(-1e6f).second);
  // Both are cleared to bring the pitch to zero, where an offset can no longer be divided into
  // lines.
  view->itemHeight = 0;
  view->spacing = 0;
  EXPECT_EQ(range(0), Range(0, 5));
}

}  // namespace

/*
 * Checks how a scroll list places its rows and how far it can be scrolled. The fixture builds a
 * 300 by 200 viewport with a list inside it, and the tests add rows as children of that list.
 * Layout is reached either by running engine frames or by calling LayoutChildren directly.
 * Scrolling then shows up as the list's own y, which runs from 0 at the top down to a negative
 * limit.
 */
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/engine/engine.h"

namespace {

class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() {
    GameObject* viewport = engine.CreateObject("viewport");
    viewport->SetSize(300, 200);
    container = engine.CreateObject("list", viewport);
    container->SetSize(300, 0);
    view = container->AddComponent<ScrollView>();
    view->itemHeight = 40;
    // Rows start 50 apart (40 + 10), so row i belongs at y = 50 * i.
    view->spacing = 10;
  }
  GameObject* Add() { return engine.CreateObject("row", container); }
  // The index is the row's current place among the children, so after a removal the same index can
  // name another row.
  float Y(std::size_t i) const { return container->Child(i)->LocalPosition().y; }

  Engine engine;
  GameObject* container = nullptr;
  ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, AnAppendedRowIsLaidOutAloneAndARemovalClosesUpFromItsPlace) {
  for (int i = 0; i < 4; ++i) {
    Add();
  }
  engine.RunFrame(0.02);
  EXPECT_EQ(Y(3), 150);
  EXPECT_EQ(container->Child(3)->Size(), (Size2{300, 40}));
  // An earlier row moved by hand stays where it is: appending lays out only the new one.
  container->Child(1)->SetLocalPosition({0, 999, 0});
  Add();
  engine.RunFrame(0.02);
  EXPECT_EQ(Y(4), 200);
  EXPECT_EQ(Y(1), 999);
  // A removal lays out again from the removed row's place on.
  engine.Destroy(container->Child(2));
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  ASSERT_EQ(container->ChildCount(), 4u);
  EXPECT_EQ(Y(1), 999);
  // The rows once at 150 and 200 have each moved up one place.
  EXPECT_EQ(Y(2), 100);
  EXPECT_EQ(Y(3), 150);
}

TEST_F(ScrollViewTest, TheLastRowReplacedInOneFrameIsLaidOut) {
  Add();
  Add();
  engine.RunFrame(0.02);
  engine.Destroy(container->Child(1));
  engine.RunFrame(0.02);
  GameObject* fresh = Add();  // as many rows as before, one of them new
  // Without this odd position, a row that was never laid out could pass by chance.
  fresh->SetLocalPosition({0, 777, 0});
  engine.RunFrame(0.02);
  EXPECT_EQ(Y(1), 50);
}

TEST_F(ScrollViewTest, ScrollingStaysWithinTheContent) {
  for (int i = 0; i < 10; ++i) {
    Add();
  }
  view->LayoutChildren();
  // 10 rows of 40 plus 9 gaps of 10.
  EXPECT_EQ(view->ContentHeight(), 490);
  view->ScrollBy(-1000);
  view->ClampToContent();
  EXPECT_EQ(container->LocalPosition().y, 200 - 490);
  view->ScrollBy(5000);
  view->ClampToContent();
  EXPECT_EQ(container->LocalPosition().y, 0);
}

TEST_F(ScrollViewTest, EveryScrollOnItsOwnStaysWithinTheContentWhateverTheDistance) {
  for (int i = 0; i < 26; ++i) {
    Add();
  }
  view->LayoutChildren();
  // 26 * 40 + 25 * 10 = 1290, so the limit is -1090.
  const float lowest = 200 - view->ContentHeight();
  // Near the largest float: two of these added together overflow to infinity.
  const float huge = 3e38f;
  // The steps build on each other, each starting where the one before left the list. The last two
  // expect the list to stay at 0: a distance that is not finite is ignored, since clamping minus
  // infinity would give the lowest position instead.
  const struct {
    const char* what;
    float dy;
    float expected;
  } steps[] = {
      {"a small step down the list", -100, -100},
      {"far past the end", -huge, lowest},
      {"further still", -huge, lowest},
      {"back up a little", 10, lowest + 10},
      {"far past the top", huge, 0},
      {"again, which with the first would be infinite", huge, 0},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
      {"infinity", -std::numeric_limits<float>::infinity(), 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    view->ScrollBy(step.dy);
    EXPECT_EQ(container->LocalPosition().y, step.expected);
  }
  // At the end the last row is whole in view, its bottom on the viewport's.
  view->ScrollBy(-huge);
  const GameObject* last = container->Child(25);
  EXPECT_FLOAT_EQ(container->LocalPosition().y + last->LocalPosition().y + last->Size().height,
                  200);
}

TEST_F(ScrollViewTest, AListShorterThanItsViewportDoesNotScroll) {
  // Rows accumulate across the passes, so the counts must ascend. Four rows take 190 of the 200; a
  // fifth would make 240 and scroll.
  for (int rows : {0, 1, 4}) {
    SCOPED_TRACE(rows);
    while (container->ChildCount() < static_cast<std::size_t>(rows)) {
      Add();
    }
    view->LayoutChildren();
    view->ScrollBy(-500);
    EXPECT_EQ(container->LocalPosition().y, 0);
    view->ScrollBy(500);
    EXPECT_EQ(container->LocalPosition().y, 0);
  }
}

}  // namespace

// A list of many items that builds only the rows in sight: a screenful of rows whatever the
// length, each showing the item at its place, drawn where that item stands, and filled again
// as the list scrolls.
#include "platform/ui/visible_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/screen_scene.h"
#include "platform/input/visible_objects.h"

using namespace screen_scene;

namespace {

constexpr CanvasRect kViewport{16, 100, 328, 300};

struct List {
  explicit List(std::size_t items) {
    GameObject* panel = MakePanel(engine, "panel");
    GameObject* viewport = Make(engine, panel, "viewport", kViewport);
    GameObject* container =
        Make(engine, viewport, "rows", {0, 0, kViewport.width, kViewport.height});
    view = container->AddComponent<ScrollView>();
    rows = container->AddComponent<VisibleRows>();
    rows->makeRow = [this](GameObject& where) {
      ++made;
      GameObject* row = engine.CreateObject("row", &where);
      row->AddComponent<Label>();
      return row;
    };
    rows->bindRow = [](GameObject& row, std::size_t item) {
      row.GetComponent<Label>()->SetText("Item " + std::to_string(item));
    };
    rows->Reset(items, true);
    engine.RunFrame(0.02);
  }

  // The texts of the rows that are drawn, top to bottom.
  std::vector<std::string> Drawn() {
    std::vector<std::string> texts;
    VisibleObjects::Walk(engine, [&](const VisibleObject& v) {
      if (v.object->Name() == "row") {
        const float expectedY =
            kViewport.y + v.object->Parent()->LocalPosition().y +
            static_cast<float>(std::stoul(v.object->GetComponent<Label>()->Text().substr(5))) *
                view->Pitch();
        EXPECT_FLOAT_EQ(v.rect.y, expectedY) << "a row stands where its item does";
        texts.push_back(v.object->GetComponent<Label>()->Text());
      }
    });
    return texts;
  }

  Engine engine;
  ScrollView* view = nullptr;
  VisibleRows* rows = nullptr;
  int made = 0;
};

TEST(VisibleRowsTest, AThousandItemsBuildOneScreenfulOfRows) {
  List list(1000);
  const std::size_t screenful = static_cast<std::size_t>(kViewport.height / list.view->Pitch()) + 2;
  EXPECT_EQ(list.view->GetGameObject().ChildCount(), screenful);
  EXPECT_EQ(list.made, static_cast<int>(screenful));
  const auto drawn = list.Drawn();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), "Item 0");
  EXPECT_EQ(list.view->ContentHeight(), 1000 * list.view->Pitch() - list.view->spacing);
}

TEST(VisibleRowsTest, ScrollingFillsTheSameRowsWithTheItemsNowInSight) {
  List list(1000);
  const int made = list.made;
  list.view->ScrollBy(-500 * list.view->Pitch());
  list.engine.RunFrame(0.02);
  EXPECT_EQ(list.rows->FirstItem(), 500u);
  const auto drawn = list.Drawn();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), "Item 500");
  EXPECT_EQ(list.made, made) << "no row is built again";
  // Scrolled to the very end, the last item is in sight and no row stands past it.
  list.view->ScrollBy(-1e6f);
  list.view->ClampToContent();
  list.engine.RunFrame(0.02);
  EXPECT_EQ(list.Drawn().back(), "Item 999");
  EXPECT_EQ(list.rows->ItemOf(list.view->GetGameObject().Child(0)), list.rows->FirstItem());
}

TEST(VisibleRowsTest, AShortListBuildsARowAnItemAndAnEmptyOneNone) {
  List list(2);
  EXPECT_EQ(list.view->GetGameObject().ChildCount(), 2u);
  EXPECT_EQ(list.Drawn(), (std::vector<std::string>{"Item 0", "Item 1"}));
  list.rows->Reset(0, true);
  list.engine.RunFrame(0.02);
  EXPECT_EQ(list.view->GetGameObject().ChildCount(), 0u);
  EXPECT_TRUE(list.Drawn().empty());
  EXPECT_FALSE(list.rows->ItemOf(nullptr));
}

}  // namespace

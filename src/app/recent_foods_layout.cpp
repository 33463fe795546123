/*
 * Builds the recent foods part of the food chooser and wires it to a RecentFoods component. The
 * heading, the rows' container and the undo bar are made here, while the rows themselves come
 * later through the `makeRow` callback. The `arrange` callback then fits the heading, the grid and
 * the scrolled height to the number of rows. Both callbacks keep pointers or references to the
 * engine and scene objects, which must still exist when they are called.
 */
#include "app/recent_foods_layout.h"

#include "app/layout_kit.h"
#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "app/undo_bar.h"
#include "diary/calculator.h"
#include "diary/diary_corrections.h"
#include "diary/food_memory.h"
#include "diary/recent_foods.h"
#include "platform/ui/scroll_view.h"

namespace {

constexpr float kContentWidth = theme::kCanvasWidth - 2 * theme::kMargin;
constexpr float kRowHeight = theme::kSmallestTarget;
constexpr float kBarHeight = 48;

}  // namespace

void BuildRecentFoodsLayout(Engine& engine, const DiaryLayout& diary, DiaryCorrections* corrections,
                            FoodMemory* memory) {
  // Without a memory no line is remembered and `corrections` is not touched here. With one,
  // `corrections` must not be null, and the callback set here replaces any earlier one. It keeps
  // the bare pointer, so the memory must outlive its use.
  if (memory) {
    corrections->lineRecorded = [memory](const LineDetails& line) { memory->Remember(line); };
  }
  GameObject* chooser = diary.canvasFoodCategories;
  GameObject* body = diary.categoriesBody;
  Label* title = layout::MakeLabel(engine, body, "recentFoodsTitle",
                                   {theme::kMargin, 0, kContentWidth, areas::kRecentHeading},
                                   ScreenText(engine, "recentFoodsTitle"), theme::kCaption);
  title->bold = true;
  title->color = theme::kMutedText;
  title->GetGameObject().SetActive(false);
  GameObject* rows = layout::MakeObject(engine, body, "recentFoods",
                                        {theme::kMargin, areas::kRecentHeading, kContentWidth, 0});
  // The container starts hidden and with no height, as there are no rows yet. `arrange` switches
  // the heading on and off but only resizes this object.
  rows->SetActive(false);

  auto* recent = chooser->AddComponent<RecentFoods>();
  recent->diary = diary.controller;
  recent->corrections = corrections;
  recent->canvasFoodCategories = chooser;
  recent->recentFoods = rows;
  recent->memory = memory;
  recent->foodNames = diary.foodNames;
  recent->rowWords = {ScreenText(engine, "recentGrams"), ScreenText(engine, "recentMillilitres"),
                      ScreenText(engine, "recentProtein")};
  recent->addedWords = {ScreenText(engine, "relogGrams"), ScreenText(engine, "relogMillilitres"),
                        ScreenText(engine, "relogProtein")};
  // Rows are placed by index inside the container, one pitch of 48 apart, so row 2 starts at 96.
  // The width is taken from the container at the time of the call.
  recent->makeRow = [&engine](GameObject& where, std::size_t row, const std::string& caption) {
    Button* button = layout::MakeButton(
        engine, &where, "RecentFood",
        {0, static_cast<float>(row) * areas::kRecentPitch, where.Size().width, kRowHeight}, caption,
        ButtonStyle::Tile);
    button->GetGameObject().GetComponent<Label>()->align = TextAlign::Left;
    return button;
  };
  // The rows push the tiles and the featured foods down; the chooser scrolls past the screen.
  GameObject* titleObject = &title->GetGameObject();
  GameObject* grid = diary.categoriesGrid;
  // Worked through for three foods: the rows take 3 * 48 = 144, the grid starts at 28 + 144 = 172,
  // and the body is 172 + 448 = 620 high, more than the viewport's 452, so it scrolls. With no
  // foods the heading's space goes too, the grid returns to 0 and the height is 448.
  recent->arrange = [titleObject, rows, body, grid](std::size_t count) {
    const float rowsHeight = static_cast<float>(count) * areas::kRecentPitch;
    titleObject->SetActive(count > 0);
    rows->SetSize(rows->Size().width, rowsHeight);
    const float gridTop = count > 0 ? areas::kRecentHeading + rowsHeight : 0;
    grid->SetLocalPosition({0, gridTop, 0});
    const float height = gridTop + areas::kCategoriesGridHeight;
    body->SetSize(body->Size().width, height);
    GameObject* scroll = body->Parent();
    // A body without a parent, or whose parent has no ScrollView, is only resized.
    if (auto* view = scroll ? scroll->GetComponent<ScrollView>() : nullptr) {
      // The view treats the whole body as one item, so the item's height must follow the body's.
      // The new sizes are set before the children are laid out, and the clamp comes last so that
      // it works on the new content height after the list has become shorter.
      view->itemHeight = height;
      scroll->SetSize(scroll->Size().width, height);
      view->LayoutChildren();
      view->ClampToContent();
    }
  };

  // Above the way back, over the end of what scrolls.
  const MessageBar bar =
      MakeUndoBar(engine, chooser, "relogBar",
                  {theme::kMargin, areas::kCategoriesBackButton.y - theme::kGap - kBarHeight,
                   kContentWidth, kBarHeight},
                  "", recent);
  recent->relogBar = bar.bar;
  recent->relogMessage = bar.message;
  recent->categoriesViewport = diary.categoriesViewport;
  // The food's name and amount take two lines where one does not hold them.
  bar.message->wrap = true;
}

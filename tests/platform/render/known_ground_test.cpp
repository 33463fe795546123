/*
 * Exercises the bookkeeping that tells which pixels have one certain colour beneath them. Filled
 * records an opaque area as ground, DrawnOver punches holes into it, Forget drops it, and Under
 * answers with a colour only if the whole clipped text area lies on untouched ground, otherwise
 * with nothing. Order matters, since each call acts on what the earlier ones left. The static
 * Inside and Reach turn fractional rectangles into the whole pixels surely covered and possibly
 * touched.
 */
#include "platform/render/known_ground.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlue{0, 0, 200, 255};

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Inside must err towards fewer pixels and Reach towards more. In the second row the fill runs
// from 0.6 to 11.2: Reach takes 0 up to 12, while Inside starts at 1 and stops before 10, because
// a fill cut to x 0 and width 10 ends there.
TEST(KnownGroundTest, EdgesAtFractionsCountOnlyThePixelsEveryRoundingCovers) {
  struct Case {
    SDL_FRect rect;
    SDL_Rect inside;
    SDL_Rect reach;
  };
  const Case cases[] = {
      {{10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
      // Cut to whole pixels the fill may end a pixel early: 0.6 + 10.6 covers 0..9 then.
      {{0.6f, 0.5f, 10.6f, 4}, {1, 1, 9, 3}, {0, 0, 12, 5}},
      {{-2.5f, -3, 5, 6}, {-2, -3, 4, 6}, {-3, -3, 6, 6}},
      {{5, 5, 0.5f, 10}, {5, 5, 0, 0}, {5, 5, 1, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h);
    const SDL_Rect inside = KnownGround::Inside(c.rect);
    // A zero width in the table stands for "no pixel is certain". Either side being zero or
    // negative passes, so the test does not fix how an empty result is written.
    if (c.inside.w == 0) {
      EXPECT_TRUE(inside.w <= 0 || inside.h <= 0);
    } else {
      EXPECT_TRUE(Same(inside, c.inside))
          << inside.x << "," << inside.y << " " << inside.w << "x" << inside.h;
    }
    const SDL_Rect reach = KnownGround::Reach(c.rect);
    EXPECT_TRUE(Same(reach, c.reach))
        << reach.x << "," << reach.y << " " << reach.w << "x" << reach.h;
  }
}

TEST(KnownGroundTest, ACertainColourOnlyInsideTheLastOpaqueFillAndNotWhereDrawnOver) {
  const SDL_Rect card{100, 100, 200, 50};
  const SDL_Rect band{80, 110, 240, 30};
  const SDL_Rect viewport{0, 120, 400, 400};
  const SDL_Rect narrow{0, 0, 300, 640};
  const SDL_Rect elsewhere{0, 0, 50, 50};
  struct Case {
    const char* what;
    std::optional<Color> expected;
    SDL_Rect text;
    const SDL_Rect* textClip = nullptr;
  };
  const Case cases[] = {
      {"inside the first area", kWhite, {110, 110, 100, 30}},
      {"inside the second area", kWhite, {85, 115, 230, 20}},
      {"across both but inside neither", std::nullopt, {85, 100, 100, 20}},
      {"touching the fill's edge from inside", kWhite, {100, 100, 200, 50}},
      {"one pixel past it", std::nullopt, {100, 100, 201, 50}},
      {"past it where the clip hides the outside", kWhite, {100, 110, 201, 30}, &narrow},
      {"hidden whole by the clip", std::nullopt, {0, 0, 10, 10}, &viewport},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a fresh ground, so no answer depends on the row before it.
    KnownGround ground;
    ground.Filled({card, band}, kWhite, nullptr);
    EXPECT_EQ(ground.Under(c.text, c.textClip), c.expected);
  }

  KnownGround ground;
  // A fill under a clip leaves its colour only where the clip let it through.
  ground.Filled({card}, kBlue, &viewport);
  // The viewport starts at y 120, so of the card's rows 100 to 150 only 120 to 150 are known. A
  // text at 110 begins above them, one at 125 to 145 fits.
  EXPECT_EQ(ground.Under({110, 110, 50, 20}, nullptr), std::nullopt);
  EXPECT_EQ(ground.Under({110, 125, 50, 20}, nullptr), kBlue);
  // What is drawn over the ground takes its part away, and only that part.
  ground.DrawnOver({150, 125, 20, 20}, nullptr);
  // The hole spans x 150 to 170. A text from 110 to 160 runs into it, one ending at 140 stops
  // short, and one starting at 200 lies beyond it.
  EXPECT_EQ(ground.Under({110, 125, 50, 20}, nullptr), std::nullopt);
  EXPECT_EQ(ground.Under({110, 125, 30, 20}, nullptr), kBlue);
  EXPECT_EQ(ground.Under({200, 125, 50, 20}, nullptr), kBlue);
  // A drawing the clip hid takes nothing away; one it let through does.
  ground.DrawnOver({200, 125, 50, 20}, &elsewhere);
  // The drawing covers rows 100 to 110 and the viewport begins at 120, so nothing of it reaches
  // the screen.
  ground.DrawnOver({200, 100, 50, 10}, &viewport);
  EXPECT_EQ(ground.Under({200, 125, 50, 20}, nullptr), kBlue);
  ground.DrawnOver({200, 125, 50, 20}, &card);
  EXPECT_EQ(ground.Under({200, 125, 50, 20}, nullptr), std::nullopt);
  EXPECT_EQ(ground.Under({260, 125, 30, 20}, nullptr), kBlue);
  // A new fill is the ground from then on, whole again.
  ground.Filled({card}, kWhite, nullptr);
  EXPECT_EQ(ground.Under({150, 125, 20, 20}, nullptr), kWhite);
  // A translucent fill, or a drawing of unknown extent, leaves nothing certain.
  ground.Filled({card}, {255, 255, 255, 254}, nullptr);
  EXPECT_EQ(ground.Under({150, 125, 20, 20}, nullptr), std::nullopt);
  ground.Filled({card}, kWhite, nullptr);
  ground.Forget();
  EXPECT_EQ(ground.Under({150, 125, 20, 20}, nullptr), std::nullopt);
}

TEST(KnownGroundTest, ThePanelUnderItsCardsStaysKnownWhereNothingWasDrawn) {
  constexpr Color kPanel{248, 250, 252, 255};
  const SDL_Rect panel{0, 0, 720, 1280};
  KnownGround ground;
  ground.Filled({panel}, kPanel, nullptr);
  // Two cards, each with its text, one under the other.
  for (int y : {100, 220}) {
    // The card's full box is marked first and its certain middle filled second. The 24 pixels at
    // either side therefore belong to neither colour, which is what the corner row below relies
    // on.
    ground.DrawnOver({32, y, 656, 96}, nullptr);
    ground.Filled({{56, y, 608, 96}}, kWhite, nullptr);
    ground.DrawnOver({60, y + 10, 300, 70}, nullptr);
  }
  struct Case {
    const char* what;
    SDL_Rect reach;
    std::optional<Color> expected;
  };
  // The last card covers rows 220 to 316, so a reach from 340 is still plain panel, while one from
  // 300 to 396 straddles both. The first card's white is no longer remembered once the second is
  // filled, yet its box stays a hole in the panel.
  const Case cases[] = {
      {"the last card, beside its text", {400, 230, 100, 40}, kWhite},
      {"a corner of the last card", {32, 220, 24, 24}, std::nullopt},
      {"the panel below the cards", {32, 340, 656, 96}, kPanel},
      {"the panel between them", {32, 200, 656, 20}, kPanel},
      {"the first card, now beneath", {400, 110, 100, 40}, std::nullopt},
      {"across the panel and a card", {32, 300, 656, 96}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ground.Under(c.reach, nullptr), c.expected);
  }
  // A drawing of unknown reach forgets both.
  ground.Forget();
  EXPECT_EQ(ground.Under({32, 340, 656, 96}, nullptr), std::nullopt);
}

TEST(KnownGroundTest, MoreDrawingsOverTheGroundThanItKeepsForgetIt) {
  KnownGround ground;
  ground.Filled({{0, 0, 1000, 10}}, kWhite, nullptr);
  for (int i = 0; i < KnownGround::kMaxHoles; ++i) {
    // Holes 5 wide at every tenth pixel never touch, so none can be merged with or swallowed by
    // another.
    ground.DrawnOver({i * 10, 0, 5, 5}, nullptr);
  }
  EXPECT_EQ(ground.Under({900, 0, 10, 10}, nullptr), kWhite);
  // This drawing lies far from x 900, so losing the colour there shows that the whole ground was
  // given up, not just the part drawn over.
  ground.DrawnOver({500, 0, 5, 5}, nullptr);
  EXPECT_EQ(ground.Under({900, 0, 10, 10}, nullptr), std::nullopt);
}

}  // namespace

#include "platform/render/shape_painter.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/palette.h"

namespace {

class ShapePainterGroundTest : public ::testing::Test {
 protected:
  SurfacePtr surface_{SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer_{SDL_CreateSoftwareRenderer(surface_.get())};
  ShapePainter shapes_{renderer_.get()};
};

TEST_F(ShapePainterGroundTest, ARoundedShapeIsCertainGroundAwayFromItsCorners) {
  constexpr Color kCard = palette::kSurface;
  struct Case {
    const char* what;
    SDL_FRect text;
    std::optional<Color> expected;
  };
  // A card of 300 x 100 at (50, 50) with corners of 24.
  const Case cases[] = {
      {"in the middle", {80, 70, 200, 40}, kCard},
      {"the full height of the middle column", {74, 50, 252, 100}, kCard},
      {"the full width between the corners", {50, 74, 300, 52}, kCard},
      {"into a corner", {55, 55, 100, 40}, std::nullopt},
      {"past the card", {80, 70, 300, 40}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shapes_.FillRoundedRect({50, 50, 300, 100}, 24, kCard);
    EXPECT_EQ(shapes_.GroundUnder(c.text), c.expected);
  }
  // A field's box: the ground is its inside, not its border.
  shapes_.StrokeRoundedRect({50, 50, 300, 100}, 20, 2, palette::kOutline, palette::kSurface);
  EXPECT_EQ(shapes_.GroundUnder({80, 70, 200, 40}), palette::kSurface);
  // Translucent shapes and turned rectangles leave nothing certain; a ring takes away its box.
  shapes_.FillRoundedRect({50, 50, 300, 100}, 24, palette::kShadow);
  EXPECT_EQ(shapes_.GroundUnder({80, 70, 200, 40}), std::nullopt);
  shapes_.FillRect({50, 50, 300, 100}, kCard);
  shapes_.FillCircle({100, 100}, 10, palette::kPrimary);
  EXPECT_EQ(shapes_.GroundUnder({80, 70, 100, 40}), std::nullopt);
  EXPECT_EQ(shapes_.GroundUnder({200, 70, 100, 40}), kCard);
  shapes_.FillRect({50, 50, 300, 100}, kCard);
  shapes_.FillRotatedRect({60, 60, 10, 10}, {60, 60}, 30, palette::kPrimary);
  EXPECT_EQ(shapes_.GroundUnder({200, 70, 100, 40}), std::nullopt);
  // Drawn over in part, the rest stays certain.
  shapes_.FillRect({50, 50, 300, 100}, kCard);
  shapes_.DrawnOver({60, 60, 100, 30});
  EXPECT_EQ(shapes_.GroundUnder({100, 80, 100, 30}), std::nullopt);
  EXPECT_EQ(shapes_.GroundUnder({200, 80, 100, 30}), kCard);
}

}  // namespace

/*
 * Checks how a fill is cut into the rectangles that later areas leave visible. Areas go into
 * FrameCovers with their drawing order, then Uncovered returns the pieces for a fill of a given
 * order. The pieces are compared pixel by pixel with a plain model, so the tests don't depend on
 * where the cuts fall.
 */
#include "platform/render/frame_covers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Placed {
  int order;
  SDL_Rect area;
};

// The right and bottom edges are outside, so rectangles that touch share no pixel and an empty one
// contains none.
bool Inside(const SDL_Rect& rect, int x, int y) {
  return x >= rect.x && y >= rect.y && x < rect.x + rect.w && y < rect.y + rect.h;
}

// Pixel by pixel: the pieces are disjoint, non-empty and fill exactly the pixels of `fill`
// that no area of a later order covers.
void ExpectExactlyUncovered(const SDL_Rect& fill, int order, const std::vector<Placed>& placed,
                            const std::vector<SDL_Rect>& pieces) {
  for (const SDL_Rect& piece : pieces) {
    EXPECT_GT(piece.w, 0);
    EXPECT_GT(piece.h, 0);
  }
  // Goes two pixels beyond the fill on every side, to catch pieces that stick out of it.
  for (int y = fill.y - 2; y < fill.y + fill.h + 2; ++y) {
    for (int x = fill.x - 2; x < fill.x + fill.w + 2; ++x) {
      bool covered = false;
      for (const Placed& p : placed) {
        covered = covered || (p.order > order && Inside(p.area, x, y));
      }
      const int expected = Inside(fill, x, y) && !covered ? 1 : 0;
      int drawn = 0;
      for (const SDL_Rect& piece : pieces) {
        // Counts the pieces over a pixel instead of noting a hit, so two that overlap give 2 and
        // fail.
        drawn += Inside(piece, x, y) ? 1 : 0;
      }
      ASSERT_EQ(drawn, expected) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(FrameCoversTest, AFillKeepsExactlyThePixelsNoLaterAreaCovers) {
  const SDL_Rect fill{10, 20, 60, 40};
  struct Case {
    const char* what;
    std::vector<Placed> placed;
    // 0 leaves the number unchecked; the pixel comparison still applies.
    std::size_t pieces;
  };
  const Case cases[] = {
      {"no areas", {}, 1},
      {"an area drawn before or with it", {{0, {10, 20, 60, 40}}, {1, {10, 20, 60, 40}}}, 1},
      {"an area elsewhere", {{2, {100, 100, 10, 10}}}, 1},
      {"covered whole", {{2, {0, 0, 100, 100}}}, 0},
      {"a hole in the middle", {{2, {30, 30, 10, 10}}}, 4},
      {"cut at an edge", {{2, {0, 20, 30, 40}}}, 1},
      {"a list of cards", {{2, {14, 22, 52, 10}}, {3, {14, 34, 52, 10}}, {4, {14, 46, 52, 10}}}, 0},
      {"overlapping areas", {{2, {20, 25, 30, 20}}, {5, {35, 30, 30, 25}}}, 0},
      {"a card and its band", {{2, {18, 30, 44, 20}}, {2, {14, 34, 52, 12}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameCovers covers;
    for (const Placed& p : c.placed) {
      covers.Add(p.order, p.area);
    }
    std::vector<SDL_Rect> pieces;
    // The fill has order 1, so areas of order 0 and 1 leave it whole and those from 2 on cut it.
    covers.Uncovered(fill, 1, pieces);
    ExpectExactlyUncovered(fill, 1, c.placed, pieces);
    if (c.pieces > 0) {
      EXPECT_EQ(pieces.size(), c.pieces);
    }
  }
}

TEST(FrameCoversTest, AFillThatWouldBreakIntoTooManyPiecesIsDrawnWhole) {
  FrameCovers covers;
  // A grid of small holes, each splitting what is left around it.
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) {
      // 20 times 20 gives 400 separate holes of 4 by 4 pixels, with gaps of 6 between them.
      covers.Add(1, {i * 10 + 2, j * 10 + 2, 4, 4});
    }
  }
  std::vector<SDL_Rect> pieces;
  const SDL_Rect fill{0, 0, 200, 200};
  covers.Uncovered(fill, 0, pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(SDL_RectEquals(&pieces[0], &fill));
}

TEST(FrameCoversTest, EmptyAreasAndFillsGiveNothingToDraw) {
  FrameCovers covers;
  covers.Add(3, {0, 0, 0, 10});
  EXPECT_TRUE(covers.Empty());
  // Starts with a piece in the list to show that Uncovered clears old contents even when it has
  // nothing to add.
  std::vector<SDL_Rect> pieces{{1, 1, 1, 1}};
  covers.Uncovered({5, 5, 0, 4}, 0, pieces);
  EXPECT_TRUE(pieces.empty());
}

}  // namespace

// Where each part of the diary scene sits, so the screens built by different files share
// one grid. Rectangles are relative to their panel on the 360 x 640 reference canvas.
#pragma once

#include "app/layout_kit.h"

namespace areas {

// The main panel (firstCanvas): the ring with the target's progress under it, the offer of a
// new day over the ring's top while it stands.
inline constexpr Rect kMainRing{0, 60, 360, 216};
inline constexpr Rect kMainTargetProgress{16, 272, 328, 36};
inline constexpr Rect kMainNewDayBar{16, 58, 328, 100};
inline constexpr Rect kMainDiaryButton{16, 312, 328, 48};
inline constexpr Rect kMainAddFoodButton{16, 368, 328, 48};
inline constexpr Rect kMainTargetButton{16, 424, 328, 48};
inline constexpr Rect kMainConverterRow{16, 480, 328, 48};
inline constexpr Rect kMainNotice{16, 532, 328, 40};
// The bottom row: the past days beside Quit.
inline constexpr Rect kMainHistoryButton{16, 576, 160, 48};
inline constexpr Rect kMainQuitButton{184, 576, 160, 48};

// Today's diary (canvasCalc): its title, the date the day began under it, the total's card.
inline constexpr Rect kDiaryTitle{16, 10, 328, 36};
inline constexpr Rect kDiaryDate{16, 44, 328, 18};
inline constexpr Rect kDiaryTotalCard{16, 64, 328, 40};

// A past day (historyDayCanvas): its lines end above the row that logs them again, which the
// bar of its undo takes while it stands, above the way back.
inline constexpr Rect kHistoryDayRelog{16, 520, 328, 48};

// The category chooser (canvasFoodCategories): the search at the top; below it, in a viewport
// that scrolls when they are taller than it, the recent foods, the tiles and the featured
// foods (the search's results in their place while the field holds text).
inline constexpr Rect kFoodSearch{16, 64, 328, 48};
inline constexpr Rect kCategoriesViewport{0, 116, 360, 452};
inline constexpr Rect kFoodSearchResults{16, 116, 328, 48};
inline constexpr Rect kCategoriesBackButton{16, 576, 328, 48};
// Inside the viewport's grid of the tiles and the featured foods, which the recent foods push
// down: without recent foods both stand where they always have.
inline constexpr Rect kCategoryTiles{16, 4, 328, 236};
inline constexpr Rect kCategoriesFeatured{16, 252, 328, 192};
inline constexpr float kCategoriesGridHeight = 448;
// The recent foods above the grid: a heading and a row a food.
inline constexpr float kRecentHeading = 28;
inline constexpr float kRecentPitch = 48;

}  // namespace areas

// Where each part of the diary scene sits, so the screens built by different files share
// one grid. Rectangles are relative to their panel on the 360 x 640 reference canvas.
#pragma once

#include "app/layout_kit.h"

namespace areas {

// The main panel (firstCanvas).
inline constexpr Rect kMainRing{0, 64, 360, 236};
inline constexpr Rect kMainDiaryButton{16, 312, 328, 48};
inline constexpr Rect kMainAddFoodButton{16, 368, 328, 48};
inline constexpr Rect kMainTargetButton{16, 424, 328, 48};
inline constexpr Rect kMainConverterRow{16, 480, 328, 48};
inline constexpr Rect kMainNotice{16, 532, 328, 40};
// The bottom row: the past days beside Quit.
inline constexpr Rect kMainHistoryButton{16, 576, 160, 48};
inline constexpr Rect kMainQuitButton{184, 576, 160, 48};

// The category chooser (canvasFoodCategories): the search at the top, the tiles below it (the
// search's results over them), featured foods below.
inline constexpr Rect kFoodSearch{16, 64, 328, 48};
inline constexpr Rect kCategoryTiles{16, 120, 328, 236};
inline constexpr Rect kFoodSearchResults{16, 116, 328, 48};
inline constexpr Rect kCategoriesFeatured{16, 368, 328, 192};
inline constexpr Rect kCategoriesBackButton{16, 576, 328, 48};

}  // namespace areas

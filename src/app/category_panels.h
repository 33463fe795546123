// The diary's category and sub-category panels: tiles that open the sub-categories and the
// foods, each group in the order of their names in the user's language, and the way back to
// the categories. The panels are made hidden and at the top level; what they hold waits to be
// made until a panel is built (see BuiltParts), with the tiles it will show, captioned and in
// order, worked out now.
#pragma once

#include "app/diary_builder.h"

void BuildCategoryPanels(DiaryBuilder& b);

// The food search on the category chooser: the field `foodSearchField` at its top and the
// results `foodSearchResults` over the tiles, up to eight buttons, each bound to its food's
// opener, driven by a FoodSearchBox.
#pragma once

#include "app/diary_scene.h"

void BuildSearchLayout(Engine& engine, const DiaryLayout& diary);

// The food search on the category chooser: the field `foodSearchField` at its top and the
// results `foodSearchResults` in the place of the tiles while it holds text, up to eight
// buttons, each bound to its food's opener (or, for an own food logged before, to the own
// food's panel), driven by a FoodSearchBox.
#pragma once

#include "app/diary_scene.h"

class FoodMemory;

// `memory` (may be null) puts foods logged before first and finds the own foods.
void BuildSearchLayout(Engine& engine, const DiaryLayout& diary, FoodMemory* memory);

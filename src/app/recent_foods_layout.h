// The food chooser's everyday entry: the recent foods (`recentFoods`, rows `RecentFood`) above
// the tiles, which they push down (the chooser scrolls when they do not fit), the bar that
// offers `Undo` after a re-log, and the foods logged before kept as each new line is made.
#pragma once

#include "app/diary_scene.h"

class DiaryCorrections;
class FoodMemory;

void BuildRecentFoodsLayout(Engine& engine, const DiaryLayout& diary, DiaryCorrections* corrections,
                            FoodMemory* memory);

// The help on the food panels and the own-food panel: each food's protein per 100 g (per
// 100 ml for milks), a live preview `proteinPreview` of what the typed amount adds, and a hint
// `inputHint` that says why an amount was refused. Opening one of these panels puts the
// keyboard focus in its first field.
#pragma once

#include "app/diary_scene.h"

void BuildFoodPanelHints(Engine& engine, const DiaryLayout& diary);

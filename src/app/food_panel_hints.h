// The help on the food panels and the own-food panel: each food's protein per 100 g (per
// 100 ml for milks), a live preview `proteinPreview` of what the typed amount adds, and a hint
// `inputHint` that says why an amount was refused. Opening one of these panels puts the
// keyboard focus in its first field.
#pragma once

#include "app/diary_scene.h"

class AmountHints;

AmountHints* BuildFoodPanelHints(Engine& engine, const DiaryLayout& diary);
// A named step of the scene's building: the confirm buttons of the food panels and of the
// own-food panel run their converter, then tell `hints` whether the amount stayed (the
// buttons made by now at once, a food panel's as it is built).
void ConfirmThroughHints(const DiaryLayout& diary, AmountHints& hints);

// Editing a line in place: the edit button `EditLine` (✎) beside each entry's `RemoveLine`,
// for the lines that keep their details; the panel `editLineCanvas` with `editLineField`,
// `EditLineSave` and `EditLineCancel`; and the bar that offers `Undo` after a save, wired to a
// LineEditor on the diary's controller.
#pragma once

#include "app/diary_scene.h"

class DiaryCorrections;
class FoodMemory;

void BuildLineEditLayout(Engine& engine, const DiaryLayout& diary, DiaryCorrections* corrections,
                         FoodMemory* memory);

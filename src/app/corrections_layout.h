// Correcting the diary, in the diary scene: a remove button `RemoveLine` at the end of every
// entry, and the bars that offer `Undo` after a removal (on the diary panel) and after a clear
// of the day (on the main panel), wired to a DiaryCorrections on the diary's controller.
#pragma once

#include "app/diary_scene.h"

class DayRecorder;
class DiaryCorrections;
class LineProteinTable;

DiaryCorrections* BuildCorrectionsLayout(Engine& engine, const DiaryLayout& diary,
                                         LineProteinTable* table, DayRecorder* recorder);

// The parts of the app that keep tables of their own in the store's file, as the scenes reach
// them. Any may be absent (a store without a file, or one whose tables cannot be read):
// the screens then do without what it keeps.
#pragma once

class DayArchive;
class FoodMemory;
class LineProteinTable;

struct AppTables {
  DayArchive* archive = nullptr;
  LineProteinTable* lineProteins = nullptr;
  FoodMemory* foods = nullptr;
};

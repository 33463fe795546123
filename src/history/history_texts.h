// HistoryTexts: the words of the history screens in the selected language, as templates
// with numbered slots, handed to the history panel by the layout (which reads them from the
// "Screens" string table when it builds the scene).
#pragma once

#include <string>

struct HistoryTexts {
  std::string progress;     // "{0} g of {1} g, {2}": total, target, share
  std::string totalOnly;    // "{0} g"
  std::string row;          // "{0}: {1} · {2}": date, progress or total, lines
  std::string linesOne;     // "{0} line"
  std::string linesOther;   // "{0} lines"
  std::string began;        // "Began {0}, cleared {1}"
  std::string cleared;      // "Cleared {0}"
  std::string targetLine;   // "Target {0} g"
  std::string averageLine;  // "— Average {0} g", under the chart
  std::string stats;        // "Average {0} (7 days), {1} (30 days) · {2}": averages, streak
  std::string noAverage;    // in an average's slot when no date of it is logged
  std::string streakOne;    // "{0} day in a row at target"
  std::string streakOther;  // "{0} days in a row at target"
  // A past day's line from its details: food, amount and protein, or own food and protein.
  std::string lineGrams;        // "{0} · {1} g · {2} g protein"
  std::string lineMillilitres;  // "{0} · {1} ml · {2} g protein"
  std::string lineOwnFood;      // "{0} · {1} g protein"
};

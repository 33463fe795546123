// HistoryPanel: the screens of past days. `History` opens the list of past days with today's
// progress against the remembered target, the averages and the streak, and a bar chart of the
// last 14 dates ending today (one column a date that has a record, and today's); a row opens
// that day's lines; `HistoryBack` and `HistoryDayBack` return. Long lists build only the rows
// in sight (VisibleRows), and the chart and the figures read only the dates they show
// (DateIndex), so ten thousand past days open and scroll as fast as a hundred. The texts,
// colours and the objects of a chart column come from the layout.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/archived_line.h"
#include "history/chart_column.h"
#include "history/date_index.h"
#include "history/day_summary.h"
#include "history/history_texts.h"
#include "history/lazy_history_format.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/visible_rows.h"

class DayArchive;
class HistoryFormat;
class HistoryStats;

class HistoryPanel : public Component {
 public:
  static constexpr std::size_t kChartDays = 14;  // today and the 13 dates before it

  HistoryPanel();
  ~HistoryPanel() override;

  // Set by the layout.
  DayArchive* archive = nullptr;
  const float* todayTotal = nullptr;
  HistoryTexts texts;
  // The foods' names on the screens, by code - 1, for a past day's lines.
  std::vector<std::string> foodNames;
  Color barColor;
  Color reachedColor;
  std::function<ChartColumn(GameObject& chart)> makeColumn;

  Ref<GameObject> firstCanvas{"firstCanvas"};
  Ref<GameObject> historyCanvas{"historyCanvas"};
  Ref<GameObject> historyDayCanvas{"historyDayCanvas"};
  Ref<Label> historyToday{"historyToday"};
  Ref<GameObject> historyChart{"historyChart"};
  Ref<GameObject> historyTargetLine{"historyTargetLine"};
  Ref<Label> historyTargetText{"historyTargetText"};
  Ref<GameObject> historyAverageLine{"historyAverageLine"};
  Ref<Label> historyAverageText{"historyAverageText"};
  Ref<Label> historyStats{"historyStats"};
  Ref<VisibleRows> historyList{"historyList"};
  Ref<GameObject> historyEmpty{"historyEmpty"};
  Ref<Label> historyDayTitle{"historyDayTitle"};
  Ref<Label> historyDayTotal{"historyDayTotal"};
  Ref<Label> historyDayTimes{"historyDayTimes"};
  Ref<VisibleRows> historyDayList{"historyDayList"};

  // Operations bound to buttons.
  void History();
  void HistoryBack();
  void HistoryDayBack();
  // Opens the past day shown by a row of the list (newest first).
  void OpenDay(std::size_t newestFirst);

  // Shows the archive and today as they are now (the list from its top).
  void Refresh();

  // The texts a row and the chart show, for the layout's rows.
  std::string RowText(std::size_t newestFirst) const;
  std::string DayLineText(std::size_t line) const;
  // The lines of the past day opened last, as stored.
  const std::vector<ArchivedLine>& OpenDayLines() const { return openDay_; }
  // A past day's line as its row shows it: from its details in the user's language, or as it
  // was stored when it has none.
  std::string LineText(const ArchivedLine& line) const;

  static const std::map<std::string, void (HistoryPanel::*)()>& Operations();

 private:
  const HistoryFormat& Format() const;
  std::string Progress(float total, std::optional<float> target) const;
  std::string LinesText(int count) const;
  std::string StatsText(const HistoryStats& stats) const;
  // The day in progress as a record of the date it began, when it holds anything.
  std::optional<DateIndex::Record> InProgress(int today) const;
  std::optional<float> Target() const;
  void DrawChart(const HistoryStats& stats);
  // Puts a line across the chart at `grams` of `largest`, and its label beside it.
  void PlaceLine(GameObject& line, Label* text, float grams, float largest);

  LazyHistoryFormat format_;
  std::vector<ChartColumn> columns_;
  std::vector<ArchivedLine> openDay_;
  std::vector<std::string> openLines_;
};

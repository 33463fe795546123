// HistoryPanel: the screens of past days. `History` opens the list of past days with today's
// progress against the remembered target and a bar chart of today and the last 13 past days;
// a row opens that day's lines; `HistoryBack` and `HistoryDayBack` return. Long lists build
// only the rows in sight (VisibleRows), so a thousand past days open and scroll as fast as
// ten. The texts, colours and the objects of a chart column come from the layout.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/chart_column.h"
#include "history/day_summary.h"
#include "history/history_texts.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/visible_rows.h"

class DayArchive;
class HistoryFormat;

class HistoryPanel : public Component {
 public:
  static constexpr std::size_t kChartDays = 14;  // today and the last 13 past days

  HistoryPanel();
  ~HistoryPanel() override;

  // Set by the layout.
  DayArchive* archive = nullptr;
  const float* todayTotal = nullptr;
  HistoryTexts texts;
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

  static const std::map<std::string, void (HistoryPanel::*)()>& Operations();

 private:
  const HistoryFormat& Format() const;
  std::string Progress(float total, std::optional<float> target) const;
  std::string LinesText(int count) const;
  void DrawChart();

  mutable std::unique_ptr<HistoryFormat> format_;
  std::vector<ChartColumn> columns_;
  std::vector<std::string> openLines_;
};

#include "history/history_panel.h"

#include <algorithm>
#include <cmath>

#include "history/day_archive.h"
#include "history/history_format.h"
#include "platform/clock/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/numbers/locale_numbers.h"

namespace {

// Inside a chart column: the total on top, the bars' room, the date at the bottom.
constexpr float kValueHeight = 16;
constexpr float kDateHeight = 18;
constexpr float kBarGap = 6;
// A day with nothing (or less than nothing) still shows a sliver where its bar stands.
constexpr float kSliver = 2;

bool Positive(float value) {
  return std::isfinite(value) && value > 0;
}

}  // namespace

HistoryPanel::HistoryPanel() = default;
HistoryPanel::~HistoryPanel() = default;

const std::map<std::string, void (HistoryPanel::*)()>& HistoryPanel::Operations() {
  static const std::map<std::string, void (HistoryPanel::*)()> operations = {
      {"History", &HistoryPanel::History},
      {"HistoryBack", &HistoryPanel::HistoryBack},
      {"HistoryDayBack", &HistoryPanel::HistoryDayBack},
  };
  return operations;
}

const HistoryFormat& HistoryPanel::Format() const {
  if (!format_) {
    const LocaleNumbers* numbers = GetEngine().GetServices().numbers;
    format_ = std::make_unique<HistoryFormat>(numbers ? numbers->LocaleTag() : "en");
  }
  return *format_;
}

std::string HistoryPanel::Progress(float total, std::optional<float> target) const {
  const HistoryFormat& format = Format();
  if (!target) {
    return HistoryFormat::Fill(texts.totalOnly, {format.Grams(total)});
  }
  std::string share;
  if (Positive(*target)) {
    share = format.Percent(static_cast<double>(total) / static_cast<double>(*target));
  }
  return HistoryFormat::Fill(texts.progress, {format.Grams(total), format.Grams(*target), share});
}

std::string HistoryPanel::LinesText(int count) const {
  const HistoryFormat& format = Format();
  const std::string& text =
      format.PluralKeyword(count) == "one" ? texts.linesOne : texts.linesOther;
  return HistoryFormat::Fill(text, {format.Grams(static_cast<float>(count))});
}

std::string HistoryPanel::RowText(std::size_t newestFirst) const {
  if (!archive || newestFirst >= archive->DayCount()) {
    return std::string();
  }
  const DaySummary& day = archive->NewestFirst(newestFirst);
  return HistoryFormat::Fill(texts.row,
                             {Format().Date(day.Date(), "yMMMEd"), Progress(day.total, day.target),
                              LinesText(day.lineCount)});
}

std::string HistoryPanel::DayLineText(std::size_t line) const {
  return line < openLines_.size() ? openLines_[line] : std::string();
}

void HistoryPanel::History() {
  firstCanvas->SetActive(false);
  historyCanvas->SetActive(true);
  Refresh();
}

void HistoryPanel::HistoryBack() {
  historyCanvas->SetActive(false);
  firstCanvas->SetActive(true);
}

void HistoryPanel::HistoryDayBack() {
  historyDayCanvas->SetActive(false);
  historyCanvas->SetActive(true);
}

void HistoryPanel::Refresh() {
  const float today = todayTotal ? *todayTotal : 0;
  std::optional<float> target;
  if (archive && archive->LastTarget()) {
    target = archive->LastTarget()->grams;
  }
  historyToday->SetText(Progress(today, target));
  DrawChart();
  const std::size_t days = archive ? archive->DayCount() : 0;
  historyEmpty->SetActive(days == 0);
  historyList->Reset(days, true);
}

void HistoryPanel::DrawChart() {
  GameObject& chart = *historyChart;
  for (const ChartColumn& column : columns_) {
    GetEngine().Destroy(column.column);
  }
  columns_.clear();
  struct Bar {
    float total;
    std::optional<float> target;
    LocalDateTime date;
  };
  std::vector<Bar> bars;
  const std::size_t past = archive ? std::min(archive->DayCount(), kChartDays - 1) : 0;
  for (std::size_t i = past; i-- > 0;) {
    const DaySummary& day = archive->NewestFirst(i);
    bars.push_back({day.total, day.target, day.Date()});
  }
  std::optional<float> target;
  if (archive && archive->LastTarget()) {
    target = archive->LastTarget()->grams;
  }
  const WallClock* clock = GetEngine().GetServices().clock;
  bars.push_back({todayTotal ? *todayTotal : 0, target, clock ? clock->Now() : LocalDateTime()});

  float largest = target && Positive(*target) ? *target : 0;
  for (const Bar& bar : bars) {
    if (Positive(bar.total)) {
      largest = std::max(largest, bar.total);
    }
  }
  const float width = chart.Size().width;
  const float height = chart.Size().height;
  const float room = std::max(0.0f, height - kValueHeight - kDateHeight);
  const float pitch = width / static_cast<float>(kChartDays);
  const HistoryFormat& format = Format();
  // Today stands at the right; the past days lead up to it.
  const float left = width - pitch * static_cast<float>(bars.size());
  for (std::size_t i = 0; i < bars.size() && makeColumn; ++i) {
    const Bar& bar = bars[i];
    ChartColumn column = makeColumn(chart);
    column.column->SetLocalPosition({left + pitch * static_cast<float>(i), 0, 0});
    column.column->SetSize(pitch, height);
    const float share = Positive(bar.total) && largest > 0 ? bar.total / largest : 0;
    const float barHeight = std::max(kSliver, std::min(room, room * share));
    GameObject& barObject = column.bar->GetGameObject();
    const float barTop = kValueHeight + room - barHeight;
    barObject.SetLocalPosition({kBarGap / 2, barTop, 0});
    barObject.SetSize(pitch - kBarGap, barHeight);
    GameObject& valueObject = column.value->GetGameObject();
    valueObject.SetLocalPosition({0, barTop - kValueHeight, 0});
    valueObject.SetSize(pitch, kValueHeight);
    GameObject& dateObject = column.date->GetGameObject();
    dateObject.SetLocalPosition({0, height - kDateHeight, 0});
    dateObject.SetSize(pitch, kDateHeight);
    const bool reached = bar.target && bar.total >= *bar.target;
    column.bar->color = reached ? reachedColor : barColor;
    column.value->SetText(std::isfinite(bar.total) ? format.Grams(std::round(bar.total)) : "");
    column.date->SetText(format.Date(bar.date, "d"));
    columns_.push_back(column);
  }
  GameObject& line = *historyTargetLine;
  line.SetActive(target && Positive(*target) && largest > 0);
  if (line.ActiveSelf()) {
    const float y = chart.LocalPosition().y + kValueHeight + room - room * (*target / largest);
    Vector3 position = line.LocalPosition();
    position.y = y - line.Size().height / 2;
    line.SetLocalPosition(position);
  }
  if (historyTargetText) {
    historyTargetText->GetGameObject().SetActive(line.ActiveSelf());
    if (line.ActiveSelf()) {
      historyTargetText->SetText(HistoryFormat::Fill(texts.targetLine, {format.Grams(*target)}));
      GameObject& label = historyTargetText->GetGameObject();
      label.SetLocalPosition(
          {line.LocalPosition().x, line.LocalPosition().y - label.Size().height, 0});
    }
  }
}

void HistoryPanel::OpenDay(std::size_t newestFirst) {
  if (!archive || newestFirst >= archive->DayCount()) {
    return;
  }
  const DaySummary day = archive->NewestFirst(newestFirst);
  openLines_.clear();
  for (const ArchivedLine& line : archive->Lines(day.id)) {
    openLines_.push_back(line.text);
  }
  const HistoryFormat& format = Format();
  historyDayTitle->SetText(format.Date(day.Date(), "yMMMEd"));
  historyDayTotal->SetText(Progress(day.total, day.target) + " · " + LinesText(day.lineCount));
  // Times of day alone when the day began and ended on one date.
  const bool oneDate = day.started && day.started->year == day.cleared.year &&
                       day.started->month == day.cleared.month &&
                       day.started->day == day.cleared.day;
  const char* skeleton = oneDate ? "jmm" : "MMMdjmm";
  const std::string cleared = format.Date(day.cleared, skeleton);
  historyDayTimes->SetText(
      day.started ? HistoryFormat::Fill(texts.began, {format.Date(*day.started, skeleton), cleared})
                  : HistoryFormat::Fill(texts.cleared, {cleared}));
  historyCanvas->SetActive(false);
  historyDayCanvas->SetActive(true);
  historyDayList->Reset(openLines_.size(), true);
}

/*
 * Fills and switches three canvases: the first screen, the list of past days with its chart and
 * figures, and one past day's lines. Refresh redraws the list screen: it builds a HistoryStats
 * from the archive's dates and the day in progress, gives it to StatsText and DrawChart, and
 * resets the list, whose rows take their words from RowText. OpenDay keeps a day's lines in
 * openDay_ and their finished texts in openLines_, which DayLineText serves by position. The two
 * back operations only toggle canvases, so what was built stays until the next Refresh or OpenDay.
 */
#include "history/history_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "history/calendar_day.h"
#include "history/day_archive.h"
#include "history/history_format.h"
#include "history/history_stats.h"
#include "platform/clock/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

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
  return format_.Get(GetEngine());
}

// Without a target the total stands alone. With one, the share is the ratio of the two, so 90 of
// 120 is formatted from 0.75; a target that is not positive leaves the share empty instead of
// dividing by it.
std::string HistoryPanel::Progress(float total, std::optional<float> target) const {
  const HistoryFormat& format = Format();
  if (!target) {
    return HistoryFormat::Fill(texts.totalOnly, {format.ReadableGrams(total)});
  }
  std::string share;
  if (Positive(*target)) {
    share = format.Percent(static_cast<double>(total) / static_cast<double>(*target));
  }
  return HistoryFormat::Fill(texts.progress,
                             {format.ReadableGrams(total), format.ReadableGrams(*target), share});
}

// The locale's plural rule picks the template, not a test for 1: French, for one, treats 0 as
// singular too. Keywords other than "one" share the second template.
std::string HistoryPanel::LinesText(int count) const {
  const HistoryFormat& format = Format();
  const std::string& text =
      format.PluralKeyword(count) == "one" ? texts.linesOne : texts.linesOther;
  return HistoryFormat::Fill(text, {format.Grams(static_cast<float>(count))});
}

std::string HistoryPanel::StatsText(const HistoryStats& stats) const {
  const HistoryFormat& format = Format();
  // Gives a finished phrase for a slot of texts.stats; when no date is logged the slot gets
  // noAverage, not a 0.
  const auto average = [&](int dates) {
    const std::optional<double> grams = stats.Average(dates);
    return grams ? HistoryFormat::Fill(texts.totalOnly,
                                       {format.ReadableGrams(static_cast<float>(*grams))})
                 : texts.noAverage;
  };
  const int streak = stats.Streak();
  const std::string& days =
      format.PluralKeyword(streak) == "one" ? texts.streakOne : texts.streakOther;
  return HistoryFormat::Fill(
      texts.stats, {average(7), average(30),
                    HistoryFormat::Fill(days, {format.Grams(static_cast<float>(streak))})});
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

// Falls back to the stored text when the details cannot fill a template: none kept, an own food
// without a name, a code that foodNames has no name for, or no amount.
std::string HistoryPanel::LineText(const ArchivedLine& line) const {
  if (!line.details) {
    return line.text;
  }
  const LineDetails& details = *line.details;
  const HistoryFormat& format = Format();
  const std::string protein = format.ReadableGrams(details.protein);
  if (details.IsOwnFood()) {
    return details.name.empty() ? line.text
                                : HistoryFormat::Fill(texts.lineOwnFood, {details.name, protein});
  }
  // Codes start at 1, so code 1 reads foodNames[0]. Code 0 has returned above, and a negative code
  // wraps to a huge index that the range test below turns away.
  const auto index = static_cast<std::size_t>(details.food - 1);
  if (index >= foodNames.size() || foodNames[index].empty() || !details.amount) {
    return line.text;
  }
  const std::string& words =
      details.unit == LineUnit::Millilitres ? texts.lineMillilitres : texts.lineGrams;
  return HistoryFormat::Fill(words,
                             {foodNames[index], format.ReadableGrams(*details.amount), protein});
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

std::optional<float> HistoryPanel::Target() const {
  if (archive && archive->LastTarget()) {
    return archive->LastTarget()->grams;
  }
  return std::nullopt;
}

std::optional<DateIndex::Record> HistoryPanel::InProgress(int today) const {
  const float total = todayTotal ? *todayTotal : 0;
  const std::optional<LocalDateTime> started =
      archive ? archive->DayStarted() : std::optional<LocalDateTime>();
  // A day not begun and at 0 gives no record, so it does not pull the averages down. A day that
  // has begun counts even at 0.
  if (!started && total == 0) {
    return std::nullopt;
  }
  // Newer than every past day; a day whose beginning is unknown is today's.
  return DateIndex::Record{started ? CalendarDay::Of(*started) : today,
                           std::numeric_limits<std::int64_t>::max(), total, Target()};
}

void HistoryPanel::Refresh() {
  const float today = todayTotal ? *todayTotal : 0;
  historyToday->SetText(Progress(today, Target()));
  const WallClock* clock = GetEngine().GetServices().clock;
  // Read once and used for both the day in progress and the statistics, so they agree on today
  // even around midnight.
  const int date = CalendarDay::Of(clock ? clock->Now() : LocalDateTime());
  // HistoryStats keeps a reference to its index, so the empty one is a named local declared before
  // `stats` and outlives it.
  const DateIndex none{std::span<const DaySummary>()};
  const HistoryStats stats(archive ? archive->Dates() : none, InProgress(date), date);
  if (historyStats) {
    historyStats->SetText(StatsText(stats));
  }
  DrawChart(stats);
  const std::size_t days = archive ? archive->DayCount() : 0;
  historyEmpty->SetActive(days == 0);
  historyList->Reset(days, true);
}

void HistoryPanel::PlaceLine(GameObject& line, Label* text, float grams, float largest) {
  GameObject& chart = *historyChart;
  const float room = std::max(0.0f, chart.Size().height - kValueHeight - kDateHeight);
  // Uses the same scale as the bars, so a line meets the top of a bar of equal grams. In a chart
  // 234 high the room is 200; 120 of 160 grams gives 16 + 200 - 150 = 66 below the chart's top.
  // The chart's own y is added because the line is placed in the space the chart sits in, not
  // inside a column. `largest` must be above 0.
  const float y = chart.LocalPosition().y + kValueHeight + room - room * (grams / largest);
  Vector3 position = line.LocalPosition();
  position.y = y - line.Size().height / 2;
  line.SetLocalPosition(position);
  if (text) {
    GameObject& label = text->GetGameObject();
    Vector3 at = label.LocalPosition();
    at.y = position.y - label.Size().height;
    label.SetLocalPosition(at);
  }
}

void HistoryPanel::DrawChart(const HistoryStats& stats) {
  GameObject& chart = *historyChart;
  // The columns of the previous draw have to go before columns_ is cleared, as it is the panel's
  // only hold on them.
  for (const ChartColumn& column : columns_) {
    GetEngine().Destroy(column.column);
  }
  columns_.clear();
  struct Bar {
    std::size_t slot;
    HistoryStats::DateFigures figures;
    int date;
  };
  // One slot a date, today in the last; a date without a record has no column, today always.
  std::vector<Bar> bars;
  for (std::size_t slot = 0; slot < kChartDays; ++slot) {
    // With today as date 100, slot 0 is date 87 and slot 13 is date 100.
    const int date = stats.Today() - static_cast<int>(kChartDays - 1 - slot);
    HistoryStats::DateFigures figures = stats.On(date);
    if (figures.records > 0 || date == stats.Today()) {
      bars.push_back({slot, figures, date});
    }
  }
  std::optional<float> target = Target();
  if (target && !HistoryStats::TargetInRange(*target)) {
    target.reset();
  }
  // Starting from the target keeps its line inside the chart when all bars are lower: with a
  // target of 120 and totals of 60 and 90, the scale is 120.
  float largest = target.value_or(0);
  double logged = 0;
  int loggedDates = 0;
  for (const Bar& bar : bars) {
    if (bar.figures.Logged()) {
      largest = std::max(largest, static_cast<float>(bar.figures.total));
      logged += bar.figures.total;
      ++loggedDates;
    }
  }
  const float width = chart.Size().width;
  const float height = chart.Size().height;
  const float room = std::max(0.0f, height - kValueHeight - kDateHeight);
  const float pitch = width / static_cast<float>(kChartDays);
  const HistoryFormat& format = Format();
  for (std::size_t i = 0; i < bars.size() && makeColumn; ++i) {
    const Bar& bar = bars[i];
    const float total = static_cast<float>(bar.figures.total);
    ChartColumn column = makeColumn(chart);
    column.column->SetLocalPosition({pitch * static_cast<float>(bar.slot), 0, 0});
    column.column->SetSize(pitch, height);
    const float share = Positive(total) && largest > 0 ? total / largest : 0;
    // With a room of 200, 90 of 120 grams gives a share of 0.75, a height of 150 and a top at 66.
    // The sliver is applied last, so it holds even when the chart is too low to leave any room.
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
    // Judged by the target kept with that date's own records, not by the one the line shows, so a
    // bar below the line can still have the reached colour.
    column.bar->color = bar.figures.Reached() ? reachedColor : barColor;
    const bool today = bar.date == stats.Today();
    // A date whose records all have totals out of range keeps its column but shows no number;
    // today shows one even without a record.
    column.value->SetText(bar.figures.Logged() || today ? format.ReadableGrams(total, 0) : "");
    column.date->SetText(format.Date(CalendarDay::Midnight(bar.date), "d"));
    column.date->bold = today;
    columns_.push_back(column);
  }
  GameObject& line = *historyTargetLine;
  line.SetActive(target && largest > 0);
  // An active line implies that `target` holds a value, which is what allows it to be dereferenced
  // here and for the label below.
  if (line.ActiveSelf()) {
    PlaceLine(line, historyTargetText.Get(), *target, largest);
  }
  if (historyTargetText) {
    historyTargetText->GetGameObject().SetActive(line.ActiveSelf());
    if (line.ActiveSelf()) {
      historyTargetText->SetText(
          HistoryFormat::Fill(texts.targetLine, {format.ReadableGrams(*target)}));
    }
  }
  if (historyAverageLine) {
    GameObject& average = *historyAverageLine;
    // The average of the chart's own dates, apart from the 7 and 30 day figures. Totals of 60, 90
    // and 120 on three logged dates give 90, however many dates have no record. It cannot exceed
    // `largest`, so its line stays inside the chart.
    const float grams = loggedDates > 0 ? static_cast<float>(logged / loggedDates) : 0;
    average.SetActive(loggedDates > 0 && Positive(grams) && largest > 0);
    if (historyAverageText) {
      historyAverageText->GetGameObject().SetActive(average.ActiveSelf());
      historyAverageText->SetText(
          HistoryFormat::Fill(texts.averageLine, {format.ReadableGrams(grams)}));
    }
    if (average.ActiveSelf()) {
      PlaceLine(average, nullptr, grams, largest);
    }
  }
}

void HistoryPanel::OpenDay(std::size_t newestFirst) {
  if (!archive || newestFirst >= archive->DayCount()) {
    return;
  }
  const DaySummary day = archive->NewestFirst(newestFirst);
  openDay_ = archive->Lines(day.id);
  openLines_.clear();
  for (const ArchivedLine& line : openDay_) {
    openLines_.push_back(LineText(line));
  }
  const HistoryFormat& format = Format();
  historyDayTitle->SetText(format.Date(day.Date(), "yMMMEd"));
  historyDayTotal->SetText(Progress(day.total, day.target) + " · " + LinesText(day.lineCount));
  // Times of day alone when the day began and ended on one date.
  const bool oneDate = day.started && day.started->year == day.cleared.year &&
                       day.started->month == day.cleared.month &&
                       day.started->day == day.cleared.day;
  // A day begun in the evening and cleared after midnight shows month and day with both times. An
  // unknown beginning also takes this longer form, so the clearing time is never shown without its
  // date.
  const char* skeleton = oneDate ? "jmm" : "MMMdjmm";
  const std::string cleared = format.Date(day.cleared, skeleton);
  historyDayTimes->SetText(
      day.started ? HistoryFormat::Fill(texts.began, {format.Date(*day.started, skeleton), cleared})
                  : HistoryFormat::Fill(texts.cleared, {cleared}));
  historyCanvas->SetActive(false);
  historyDayCanvas->SetActive(true);
  historyDayList->Reset(openLines_.size(), true);
}

/*
 * Builds the history screens and connects them to the diary. BuildHistoryLayout adds a recorder to
 * the diary's controller, makes a HistoryPanel on an object of its own and gives it the archive,
 * texts and colours. BuildHistoryPanel and BuildDayPanel then each make a hidden full-canvas
 * panel, one for the chart and the list of days, one for a single day's lines, and store the
 * objects in the HistoryPanel's fields. Both lists work through a pair of functions: makeRow
 * creates an empty row, and bindRow fills it with the HistoryPanel's text for an item.
 */
#include "app/history_layout.h"

#include "app/layout_kit.h"
#include "app/screen_areas.h"
#include "app/screen_texts.h"
#include "app/theme.h"
#include "diary/calculator.h"
#include "diary/day_recorder.h"
#include "history/day_archive.h"
#include "history/history_panel.h"
#include "platform/clock/wall_clock.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/visible_rows.h"
#include "target/protein_intake.h"

namespace {

constexpr float kContentWidth = theme::kCanvasWidth - 2 * theme::kMargin;
constexpr float kBottomY = theme::kCanvasHeight - theme::kMargin - theme::kTouch;
// Shared by the back buttons of both panels, so they stand in the same place; both lists have to
// end above it.
constexpr Rect kBottomButton{theme::kMargin, kBottomY, kContentWidth, theme::kTouch};
constexpr Rect kStats{theme::kMargin, 102, kContentWidth, 34};
constexpr Rect kChart{theme::kMargin, 142, kContentWidth, 126};
// Under today's column, which always stands last: the word for today.
constexpr float kTodayWordHeight = 14;
constexpr float kTodayWordWidth = 120;
// The chart ends at 142 + 126 = 268, the row of words under it at 282, and 8 more put the list's
// top at 290. A change to the chart's rectangle moves the list along.
constexpr float kListTop = kChart.y + kChart.height + kTodayWordHeight + 8;
constexpr float kRowHeight = 56;
constexpr float kLineHeight = 48;
constexpr float kSmallText = 11;

HistoryTexts Texts(Engine& engine) {
  HistoryTexts texts;
  texts.progress = ScreenText(engine, "historyProgress");
  texts.totalOnly = ScreenText(engine, "historyTotalOnly");
  texts.row = ScreenText(engine, "historyRow");
  texts.linesOne = ScreenText(engine, "historyLinesOne");
  texts.linesOther = ScreenText(engine, "historyLinesOther");
  texts.began = ScreenText(engine, "historyBegan");
  texts.cleared = ScreenText(engine, "historyCleared");
  texts.targetLine = ScreenText(engine, "historyTargetLine");
  texts.averageLine = ScreenText(engine, "historyAverageLine");
  texts.stats = ScreenText(engine, "historyStats");
  texts.noAverage = ScreenText(engine, "historyNoAverage");
  texts.streakOne = ScreenText(engine, "historyStreakOne");
  texts.streakOther = ScreenText(engine, "historyStreakOther");
  texts.lineGrams = ScreenText(engine, "historyLineGrams");
  texts.lineMillilitres = ScreenText(engine, "historyLineMillilitres");
  texts.lineOwnFood = ScreenText(engine, "historyLineOwnFood");
  return texts;
}

// A scrollable list from `top` to `bottom` whose rows are built only while in sight.
VisibleRows* MakeList(Engine& engine, GameObject* panel, const std::string& name, float top,
                      float bottom, float rowHeight) {
  // The list ends one gap above `bottom`, so callers pass the top edge of whatever stands below it
  // and need not subtract the gap themselves.
  const Rect viewportRect{theme::kMargin, top, kContentWidth, bottom - theme::kGap - top};
  GameObject* viewport = layout::MakeObject(engine, panel, name + "Viewport", viewportRect);
  // A child of the viewport, so its position is relative to that: it starts at 0, 0 and not at the
  // margin again.
  GameObject* list =
      layout::MakeObject(engine, viewport, name, {0, 0, kContentWidth, viewportRect.height});
  // Has to equal the height that makeRow gives its rows. The callers keep to this by using one
  // constant for both, kRowHeight for the days and kLineHeight for a day's lines.
  list->AddComponent<ScrollView>()->itemHeight = rowHeight;
  return list->AddComponent<VisibleRows>();
}

// Makes one column of the chart with its value, bar and date. The column and the bar are left
// without position or size here, because those depend on where the column stands and on its
// amount; only the two labels get their rectangles.
ChartColumn MakeColumn(Engine& engine, GameObject& chart) {
  ChartColumn column;
  column.column = layout::MakeObject(engine, &chart, "historyColumn", {0, 0, 0, 0});
  // The same share of the width as `pitch` in BuildHistoryPanel; if the two differed, the mark
  // behind today would no longer fit its column.
  const float width = chart.Size().width / static_cast<float>(HistoryPanel::kChartDays);
  column.value = layout::MakeLabel(engine, column.column, "historyBarValue", {0, 0, width, 16}, "",
                                   kSmallText, TextAlign::Center);
  // A column is narrow, so the text may shrink to size 8 but not break into a second line.
  column.value->wrap = false;
  column.value->minFontSize = 8;
  column.value->color = theme::kMutedText;
  GameObject* bar = layout::MakeObject(engine, column.column, "historyBar", {0, 0, 0, 0});
  column.bar = bar->AddComponent<Image>();
  // The date takes the lowest 18 of the chart, from 108 to 126 in a chart 126 high. The baseline
  // in BuildHistoryPanel is drawn at the upper edge of this strip, so the two 18s belong together.
  column.date = layout::MakeLabel(engine, column.column, "historyBarDate",
                                  {0, chart.Size().height - 18, width, 18}, "", kSmallText,
                                  TextAlign::Center);
  column.date->wrap = false;
  column.date->minFontSize = 8;
  return column;
}

// Makes the panel with today's progress, the chart and the list of days. The lines, mark and
// captions of the chart are children of the canvas, not of the chart object, so each position has
// to include kChart's own x and y.
void BuildHistoryPanel(Engine& engine, HistoryPanel* panel) {
  GameObject* canvas = layout::MakePanel(engine, nullptr, "historyCanvas", false);
  layout::MakeTitle(engine, canvas, ScreenText(engine, "historyTitle"));
  const std::string todayWord = ScreenText(engine, "historyTodayCaption");
  layout::MakeLabel(engine, canvas, "historyTodayCaption", {theme::kMargin, 60, kContentWidth, 16},
                    todayWord, theme::kCaption)
      ->color = theme::kMutedText;
  Label* today = layout::MakeLabel(engine, canvas, "historyToday",
                                   {theme::kMargin, 76, kContentWidth, 24}, "", theme::kBody);
  today->bold = true;
  today->color = theme::kAccent;
  today->wrap = false;
  today->minFontSize = theme::kCaption;
  Label* stats = layout::MakeLabel(engine, canvas, "historyStats", kStats, "", theme::kCaption);
  stats->color = theme::kMutedText;
  // Today's column is marked behind its bar and named under its date.
  const float pitch = kChart.width / static_cast<float>(HistoryPanel::kChartDays);
  // Covers the last share of the width, where today's column stands. MakeObject gives every object
  // a depth of 0, so the mark's place behind the bars rests on its being made before the chart.
  auto* mark = layout::MakeObject(engine, canvas, "historyTodayMark",
                                  {kChart.x + kChart.width - pitch, kChart.y, pitch, kChart.height})
                   ->AddComponent<Image>();
  mark->shape = ImageShape::RoundedRectangle;
  mark->color = theme::kPrimarySoft;
  Label* todayName =
      layout::MakeLabel(engine, canvas, "historyChartToday",
                        {kChart.x + kChart.width - kTodayWordWidth, kChart.y + kChart.height,
                         kTodayWordWidth, kTodayWordHeight},
                        todayWord, kSmallText, TextAlign::Right);
  todayName->bold = true;
  todayName->wrap = false;
  GameObject* chart = layout::MakeObject(engine, canvas, "historyChart", kChart);
  // Placed at the chart's top edge for now. The right height depends on the target and on the
  // chart's scale, so the object is handed to the HistoryPanel below.
  GameObject* line = layout::MakeObject(engine, canvas, "historyTargetLine",
                                        {kChart.x, kChart.y, kChart.width, 2});
  Image* lineImage = line->AddComponent<Image>();
  lineImage->color = theme::kDanger;
  Label* targetText = layout::MakeLabel(engine, canvas, "historyTargetText",
                                        {kChart.x, kChart.y, 140, 14}, "", kSmallText);
  targetText->color = theme::kDanger;
  targetText->wrap = false;
  GameObject* averageLine = layout::MakeObject(engine, canvas, "historyAverageLine",
                                               {kChart.x, kChart.y, kChart.width, 1});
  averageLine->AddComponent<Image>()->color = theme::kMutedText;
  // Named under the chart, clear of the bars, on the left of the row that names today.
  Label* averageText = layout::MakeLabel(
      engine, canvas, "historyAverageText",
      {kChart.x, kChart.y + kChart.height, kChart.width - kTodayWordWidth, kTodayWordHeight}, "",
      kSmallText);
  averageText->color = theme::kMutedText;
  averageText->wrap = false;
  // At 142 + 126 - 18 = 250 on the canvas, just where the strip of dates begins.
  GameObject* baseline =
      layout::MakeObject(engine, canvas, "historyBaseline",
                         {kChart.x, kChart.y + kChart.height - 18, kChart.width, 1});
  baseline->AddComponent<Image>()->color = theme::kOutline;
  // Lies in the same area as the list below the chart, so the HistoryPanel gets its object and not
  // the label, which lets it be shown or hidden as a whole.
  Label* empty = layout::MakeLabel(engine, canvas, "historyEmpty",
                                   {theme::kMargin, kListTop + 8, kContentWidth, 60},
                                   ScreenText(engine, "historyEmpty"), theme::kBody);
  empty->color = theme::kMutedText;
  VisibleRows* list = MakeList(engine, canvas, "historyList", kListTop, kBottomY, kRowHeight);
  // The function outlives this builder, so it holds the engine by reference and the list and panel
  // by pointer; all three have to exist for as long as rows are made.
  list->makeRow = [&engine, list, panel](GameObject& container) {
    Button* row = layout::MakeButton(engine, &container, "historyRow",
                                     {0, 0, kContentWidth, kRowHeight}, "", ButtonStyle::Secondary);
    // MakeButton puts the caption's label on the button's own object, so GetComponent finds it
    // without a search among children.
    Label* text = row->GetGameObject().GetComponent<Label>();
    text->align = TextAlign::Left;
    text->fontSize = theme::kCaption + 1;
    GameObject* object = &row->GetGameObject();
    Ref<VisibleRows> rows{"historyList"};
    rows = list;
    row->Bind("OpenDay", [panel, rows, object] {
      // The item is asked for at the press and not fixed when the row is made, because bindRow
      // decides later which item a row shows. A row that stands for no item at that moment ignores
      // the press.
      if (auto item = rows->ItemOf(object)) {
        panel->OpenDay(*item);
      }
    });
    return object;
  };
  list->bindRow = [panel](GameObject& row, std::size_t item) {
    row.GetComponent<Label>()->SetText(panel->RowText(item));
  };
  layout::MakeBoundButton(engine, canvas, panel, "HistoryBack", kBottomButton,
                          ScreenText(engine, "back"), ButtonStyle::Secondary)
      ->goesBack = true;

  panel->historyCanvas = canvas;
  panel->historyToday = today;
  panel->historyChart = chart;
  panel->historyTargetLine = line;
  panel->historyTargetText = targetText;
  panel->historyAverageLine = averageLine;
  panel->historyAverageText = averageText;
  panel->historyStats = stats;
  panel->historyEmpty = &empty->GetGameObject();
  panel->historyList = list;
  // Lets the HistoryPanel make its columns when it needs them, without knowing the engine or the
  // look of a column.
  panel->makeColumn = [&engine](GameObject& where) { return MakeColumn(engine, where); };
}

// Makes the panel for one past day. Title, total and times start empty and are handed over as
// fields, since they depend on the day that is opened.
void BuildDayPanel(Engine& engine, HistoryPanel* panel) {
  GameObject* canvas = layout::MakePanel(engine, nullptr, "historyDayCanvas", false);
  Label* title = layout::MakeLabel(engine, canvas, "historyDayTitle",
                                   {theme::kMargin, 20, kContentWidth, 36}, "", theme::kTitle);
  title->bold = true;
  title->wrap = false;
  title->minFontSize = theme::kBody;
  Label* total = layout::MakeLabel(engine, canvas, "historyDayTotal",
                                   {theme::kMargin, 64, kContentWidth, 24}, "", theme::kBody);
  total->bold = true;
  total->color = theme::kAccent;
  total->wrap = false;
  total->minFontSize = theme::kCaption;
  Label* times = layout::MakeLabel(engine, canvas, "historyDayTimes",
                                   {theme::kMargin, 90, kContentWidth, 20}, "", theme::kCaption);
  times->color = theme::kMutedText;
  // Ends one gap above the area kHistoryDayRelog, which keeps that strip between the list and the
  // back button free.
  VisibleRows* lines =
      MakeList(engine, canvas, "historyDayList", 118, areas::kHistoryDayRelog.y, kLineHeight);
  lines->makeRow = [&engine](GameObject& container) {
    GameObject* row = layout::MakeObject(engine, &container, "historyDayLine",
                                         {0, 0, kContentWidth, kLineHeight});
    Image* card = row->AddComponent<Image>();
    card->shape = ImageShape::RoundedRectangle;
    card->color = theme::kSurface;
    // Inset by 12 on both sides, hence the width less 24, so the text stays clear of the card's
    // rounded edges.
    layout::MakeLabel(engine, row, "historyDayLineText", {12, 0, kContentWidth - 24, kLineHeight},
                      "", theme::kBody);
    return row;
  };
  lines->bindRow = [panel](GameObject& row, std::size_t item) {
    // The label sits on a child of the row here, unlike in the list of days, so the search has to
    // go into the children.
    row.GetComponentInChildren<Label>()->SetText(panel->DayLineText(item));
  };
  layout::MakeBoundButton(engine, canvas, panel, "HistoryDayBack", kBottomButton,
                          ScreenText(engine, "back"), ButtonStyle::Secondary)
      ->goesBack = true;
  panel->historyDayCanvas = canvas;
  panel->historyDayTitle = title;
  panel->historyDayTotal = total;
  panel->historyDayTimes = times;
  panel->historyDayList = lines;
}

}  // namespace

// Entry point of the history part. The archive may be null: the recorder and both panels are still
// made and simply hold the null pointer, and only the remembering of targets is left out.
DayRecorder* BuildHistoryLayout(Engine& engine, const DiaryLayout& diary, DayArchive* archive) {
  auto* recorder = diary.controller->GetGameObject().AddComponent<DayRecorder>();
  recorder->archive = archive;
  // Registered whether or not there is an archive, so the recorder itself has to cope with a null
  // one.
  diary.controller->observers.push_back(recorder);
  if (archive) {
    // Finds only the components that exist now, so the questionnaire has to be built before this
    // call; a ProteinIntake added later would not have its target remembered.
    for (ProteinIntake* intake : engine.FindComponents<ProteinIntake>()) {
      intake->targetWorkedOut = [&engine, archive](float grams) {
        // The clock is looked up for every target, so the time stored is that of the working out.
        // Without a clock the target is still remembered, with a default LocalDateTime.
        const WallClock* clock = engine.GetServices().clock;
        archive->RememberTarget({grams, clock ? clock->Now() : LocalDateTime()});
      };
    }
  }

  // Made without a parent, apart from the two panels, so that hiding either of them does not
  // switch off the component that controls both.
  GameObject* host = engine.CreateObject("historyController");
  auto* panel = host->AddComponent<HistoryPanel>();
  panel->archive = archive;
  // As an address, so that the running total can be read afresh whenever today's figures are
  // shown.
  panel->todayTotal = &calculator::Ck1;
  panel->texts = Texts(engine);
  panel->foodNames = diary.foodNames;
  panel->barColor = theme::kPrimary;
  panel->reachedColor = theme::kAccent;
  panel->firstCanvas = diary.firstCanvas;
  layout::MakeBoundButton(engine, diary.firstCanvas, panel, "History", areas::kMainHistoryButton,
                          ScreenText(engine, "history"), ButtonStyle::Secondary);
  // Both builders need the component made above, since they bind buttons to it and fill in its
  // fields.
  BuildHistoryPanel(engine, panel);
  BuildDayPanel(engine, panel);
  return recorder;
}

#include "diary/new_day_bar.h"

#include "diary/calculator.h"
#include "history/calendar_day.h"
#include "history/day_archive.h"
#include "platform/clock/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

const std::map<std::string, void (NewDayBar::*)()>& NewDayBar::Operations() {
  static const std::map<std::string, void (NewDayBar::*)()> operations = {
      {"StartNewDay", &NewDayBar::StartNewDay},
      {"KeepDay", &NewDayBar::KeepDay},
  };
  return operations;
}

LocalDateTime NewDayBar::Now() const {
  const WallClock* clock = GetEngine().GetServices().clock;
  return clock ? clock->Now() : LocalDateTime();
}

std::optional<LocalDateTime> NewDayBar::DueDay() const {
  const calculator& c = *diary;
  // A clear already asked for leaves nothing to offer.
  if (c.phraseList.empty() || c.reset) {
    return std::nullopt;
  }
  const int today = CalendarDay::Of(Now());
  const std::optional<LocalDateTime> started =
      archive ? archive->DayStarted() : std::optional<LocalDateTime>();
  const std::optional<LocalDateTime> kept =
      archive ? archive->DayKept() : std::optional<LocalDateTime>();
  const auto due = [&](const std::optional<LocalDateTime>& day) {
    return day && CalendarDay::Of(*day) < today && !(kept && today <= CalendarDay::Of(*kept));
  };
  // The day's beginning first, which costs nothing to know; its last line only when that
  // leaves a new day due, as a line added later may still be today's. A day whose beginning
  // was never kept began before the lines kept their times: none of them tells a date.
  if (!started || !due(started)) {
    return std::nullopt;
  }
  const std::optional<LocalDateTime> last = lastLineAdded ? lastLineAdded() : std::nullopt;
  if (last && *last > *started && !due(last)) {
    return std::nullopt;
  }
  return started;
}

void NewDayBar::Update(float /*deltaTime*/) {
  // The wall clock moves on at rest too: a resting app looks at it again within a minute.
  GetEngine().WakeAt(GetEngine().Time() + 60);
  const std::optional<LocalDateTime> day = DueDay();
  GameObject& bar = *newDayBar;
  if (!day) {
    bar.SetActive(false);
    // Nothing is offered, and the message says nothing.
    if (shownDay_) {
      newDayMessage->SetText(std::string());
      shownDay_.reset();
    }
    return;
  }
  if (day != shownDay_) {
    newDayMessage->SetText(
        HistoryFormat::Fill(message, {format_.Get(GetEngine()).Date(*day, "MMMEd")}));
    shownDay_ = day;
  }
  bar.SetActive(true);
}

void NewDayBar::StartNewDay() {
  newDayBar->SetActive(false);
  diary->allmhden();
}

void NewDayBar::KeepDay() {
  newDayBar->SetActive(false);
  if (archive) {
    archive->SetDayKept(Now());
  }
}

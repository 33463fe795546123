#include "diary/diary_date.h"

#include "diary/calculator.h"
#include "history/calendar_day.h"
#include "history/day_archive.h"
#include "platform/clock/wall_clock.h"
#include "platform/engine/engine.h"

void DiaryDate::Update(float /*deltaTime*/) {
  // The wall clock moves on at rest too: a resting app looks at it again within a minute.
  GetEngine().WakeAt(GetEngine().Time() + 60);
  const Services& services = GetEngine().GetServices();
  Shown now;
  now.empty = diary->phraseList.empty();
  if (!now.empty && archive) {
    now.started = archive->DayStarted();
  }
  now.today = CalendarDay::Of(services.clock ? services.clock->Now() : LocalDateTime());
  if (shown_ == now) {
    return;
  }
  shown_ = now;
  if (now.empty || (now.started && CalendarDay::Of(*now.started) == now.today)) {
    diaryDate->SetText(today);
    return;
  }
  if (!now.started) {
    diaryDate->SetText(std::string());
    return;
  }
  diaryDate->SetText(format_.Get(GetEngine()).Date(*now.started, "MMMEd"));
}

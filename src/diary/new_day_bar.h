// NewDayBar: offers a new day, never forces one. While the diary holds lines and the local
// date is later than the date of the day's last line (at start, or once midnight has passed
// while the app runs), the bar on the main panel asks whether to start a new day.
// `StartNewDay` clears the day exactly as the diary's own clear does (it is that operation,
// with its archive and its undo); `KeepDay` hides the bar until the next date, also across
// restarts. A clock set back, the same minute twice or a date before the day's never offer
// it: only a later date does.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "history/lazy_history_format.h"
#include "platform/clock/local_date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/label.h"

class DayArchive;
class calculator;

class NewDayBar : public Component {
 public:
  // Set by the layout; without an archive the day's beginning is unknown and no new day is
  // offered.
  DayArchive* archive = nullptr;
  std::string message;  // "Your diary still holds {0}. Start a new day?"
  // When the day's last line was added, where its line says so; otherwise the day's
  // beginning stands for it.
  std::function<std::optional<LocalDateTime>()> lastLineAdded;
  Ref<calculator> diary{"diary"};
  Ref<GameObject> newDayBar{"newDayBar"};
  Ref<Label> newDayMessage{"newDayMessage"};

  void StartNewDay();
  void KeepDay();
  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

  static const std::map<std::string, void (NewDayBar::*)()>& Operations();

 private:
  // The date the bar offers to leave (the day's beginning), when a new day is due now.
  std::optional<LocalDateTime> DueDay() const;
  LocalDateTime Now() const;

  LazyHistoryFormat format_;
  std::optional<LocalDateTime> shownDay_;
};

// DiaryDate: the date the day in the diary began, under the diary's title: "Today" when it
// began today (or when the diary is empty, as its first line begins the day), else its date
// in the user's language ("Sat, Dec 26"); nothing for a day begun before its beginning was
// kept. The text is made again only when the day's beginning or today's date changes.
#pragma once

#include <optional>
#include <string>

#include "history/lazy_history_format.h"
#include "platform/clock/local_date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/label.h"

class DayArchive;
class calculator;

class DiaryDate : public Component {
 public:
  // Set by the layout.
  DayArchive* archive = nullptr;
  std::string today;  // "Today"
  Ref<calculator> diary{"diary"};
  Ref<Label> diaryDate{"diaryDate"};

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

 private:
  struct Shown {
    bool empty = true;
    std::optional<LocalDateTime> started;
    int today = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  std::optional<Shown> shown_;
  LazyHistoryFormat format_;
};

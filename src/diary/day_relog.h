// DayRelog: logs a past day again. `HistoryDayRelog` on a past day adds each of its lines to
// today, in order, with the same text and protein, one line a tick as a converter hands a line
// over: the food's code and values for a catalogue food's line (so its entry, its total, its
// keys and its details are made as the diary makes them), the own food's protein and name for
// any other line. Once the last entry is made the food code and the protein values are
// cleared as `back` clears them, so the next line counts once. A bar then says how many lines
// were added and offers Undo for 10 seconds of app time while the past day stays on screen:
// it takes them all out again, as their remove buttons would, and puts back the total, its
// label and the day's beginning exactly as they were.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/archived_line.h"
#include "history/lazy_history_format.h"
#include "platform/clock/local_date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/label.h"

class DayArchive;
class DiaryCorrections;
class calculator;

class DayRelog : public Component {
 public:
  // Set by the layout.
  DayArchive* archive = nullptr;
  // The lines of the past day on screen.
  std::function<std::vector<ArchivedLine>()> openDay;
  std::string addedOne;    // "{0} line added to today"
  std::string addedOther;  // "{0} lines added to today"
  Ref<calculator> diary{"diary"};
  Ref<DiaryCorrections> corrections{"corrections"};
  Ref<GameObject> historyDayRelog{"HistoryDayRelog"};
  Ref<GameObject> dayRelogBar{"dayRelogBar"};
  Ref<Label> dayRelogBarMessage{"dayRelogBarMessage"};

  void HistoryDayRelog();
  void Undo();
  bool Relogging() const { return !pending_.empty() || waiting_; }
  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

  static const std::map<std::string, void (DayRelog::*)()>& Operations();

 private:
  // The day as it was before the lines came.
  struct Before {
    std::size_t lines = 0;
    float total = 0;
    std::string caption;
    std::optional<LocalDateTime> started;
  };

  // Hands the next line to the diary's tick, when it has none waiting.
  void HandOver();
  std::optional<float> ProteinOf(const ArchivedLine& line) const;
  void Finish();
  void EndOffer();

  LazyHistoryFormat format_;
  std::deque<ArchivedLine> pending_;
  std::vector<std::string> added_;
  bool waiting_ = false;
  std::optional<Before> before_;
  std::string ownFoodText_;
  std::optional<double> offeredAt_;
};

// SettableWallClock: the system's clock until it is set, then the set time, which stays there
// (it does not run on) until it is set again. Play scripts set it with `clock`.
#pragma once

#include <optional>

#include "platform/clock/system_wall_clock.h"

class SettableWallClock : public WallClock {
 public:
  void Set(const LocalDateTime& time) { set_ = time; }
  LocalDateTime Now() const override { return set_ ? *set_ : system_.Now(); }

 private:
  SystemWallClock system_;
  std::optional<LocalDateTime> set_;
};

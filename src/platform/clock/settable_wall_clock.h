// SettableWallClock: the system's clock until it is set, then the set time, which stays there
// (it does not run on) until it is set again. Play scripts set it with `clock`. Set running,
// it moves on from the set time by the app's time it is told of (Advance), as a wall clock
// does while the app runs: a script steps across midnight as a user lives through one.
#pragma once

#include <optional>

#include "platform/clock/system_wall_clock.h"

class SettableWallClock : public WallClock {
 public:
  void Set(const LocalDateTime& time, bool running = false) {
    set_ = time;
    running_ = running;
    elapsed_ = 0;
  }
  // Moves a running clock on by `seconds`; a stopped or unset one stays as it is.
  void Advance(double seconds);
  LocalDateTime Now() const override;

 private:
  SystemWallClock system_;
  std::optional<LocalDateTime> set_;
  bool running_ = false;
  double elapsed_ = 0;
};

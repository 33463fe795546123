// WallClock: the local date and time that the app reads for the dates of its past days. The
// window reads the system's clock; play scripts may set it (SettableWallClock), so that tests
// see the same dates on every machine.
#pragma once

#include "platform/clock/local_date_time.h"

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalDateTime Now() const = 0;
};

// SystemWallClock: the machine's clock in its local time zone.
#pragma once

#include "platform/clock/wall_clock.h"

class SystemWallClock : public WallClock {
 public:
  LocalDateTime Now() const override;
};

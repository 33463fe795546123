#include "platform/clock/system_wall_clock.h"

#include <ctime>

LocalDateTime SystemWallClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalDateTime time;
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  // A leap second reads as the last second of its minute.
  time.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return time;
}

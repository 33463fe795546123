// RememberedTarget: the daily target the questionnaire worked out last, and when.
#pragma once

#include "platform/clock/local_date_time.h"

struct RememberedTarget {
  float grams = 0;
  LocalDateTime at;
};

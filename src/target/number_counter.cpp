#include "target/number_counter.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/numbers/locale_numbers.h"
#include "target/target_numbers.h"

void NumberCounter::value(float newValue) {
  // The count reads its start from _value, so it must begin before _value changes.
  UpdateText(newValue);
  _value = newValue;
}

void NumberCounter::UpdateText(float newvalue) {
  if (CountingRun) {
    StopCoroutine(CountingRun);
  }
  CountingRun = StartCoroutine(CountText(newvalue));
}

Coroutine NumberCounter::CountText(float newValue) {
  const float start = _value;
  float previousvalue = start;
  if (start == newValue) {
    co_return;
  }
  const float step = std::fabs(newValue - start) / (CountFPS * Duration);
  if (!std::isfinite(newValue) || !std::isfinite(step) || !(step > 0)) {
    // Zero or negative settings, or a distance beyond float range: no step could get there.
    Show(newValue);
    co_return;
  }
  const WaitForSeconds wait(1.0 / CountFPS);
  const bool upward = start < newValue;
  while (upward ? previousvalue < newValue : previousvalue > newValue) {
    const float next = upward ? previousvalue + step : previousvalue - step;
    // A step too small to change a large number would never arrive; jump to the end instead.
    previousvalue = next == previousvalue ? newValue : next;
    if (upward ? previousvalue > newValue : previousvalue < newValue) {
      previousvalue = newValue;
    }
    Show(previousvalue);
    co_await wait;
  }
}

void NumberCounter::Show(float number) {
  const LocaleNumbers& numbers = TargetNumbers(GetEngine());
  Text->SetText(NumberFormat == "N" ? numbers.FormatN(number) : numbers.Format(number));
}

const std::map<std::string, void (NumberCounter::*)()>& NumberCounter::Operations() {
  // Counts are started through `value`, which takes an argument: no button operations.
  static const std::map<std::string, void (NumberCounter::*)()> operations;
  return operations;
}

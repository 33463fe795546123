/*
 * Looks up the service afresh on each call, so the English fallback lasts only while none is set.
 */
#include "target/target_numbers.h"

#include "platform/engine/engine.h"
#include "platform/numbers/locale_numbers.h"

const LocaleNumbers& TargetNumbers(Engine& engine) {
  if (const LocaleNumbers* numbers = engine.GetServices().numbers) {
    return *numbers;
  }
  static const LocaleNumbers english("en");
  return english;
}

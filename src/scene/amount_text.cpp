/*
 * Parses and formats amounts through the engine's number service, with one shared English instance
 * as the fallback.
 */
#include "scene/amount_text.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/numbers/locale_numbers.h"

namespace {

const LocaleNumbers& NumbersOf(Engine& engine) {
  static const LocaleNumbers english("en");
  const LocaleNumbers* wired = engine.GetServices().numbers;
  return wired ? *wired : english;
}

}  // namespace

bool AmountText::Read(Engine& engine, std::string_view text, float& out) {
  if (NumbersOf(engine).TryParse(text, out)) {
    return true;
  }
  // Set after the parse, so the caller gets 0 whatever the failed attempt left in out.
  out = 0;
  Log::Info("den douleuei");
  return false;
}

std::string AmountText::Show(Engine& engine, float value) {
  return NumbersOf(engine).Format(value);
}

/*
 * Makes the HistoryFormat on the first Get and keeps it, so a later change of locale does not
 * reach it.
 */
#include "history/lazy_history_format.h"

#include "platform/engine/engine.h"
#include "platform/numbers/locale_numbers.h"

const HistoryFormat& LazyHistoryFormat::Get(Engine& engine) const {
  if (!format_) {
    const LocaleNumbers* numbers = engine.GetServices().numbers;
    format_ = std::make_unique<HistoryFormat>(numbers ? numbers->LocaleTag() : "en");
  }
  return *format_;
}

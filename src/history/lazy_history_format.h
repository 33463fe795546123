// LazyHistoryFormat: a component's HistoryFormat in the locale of the app's numbers, made
// when first needed, so a screen that never shows a date or a gram costs no ICU set-up.
#pragma once

#include <memory>

#include "history/history_format.h"

class Engine;

class LazyHistoryFormat {
 public:
  const HistoryFormat& Get(Engine& engine) const;

 private:
  mutable std::unique_ptr<HistoryFormat> format_;
};

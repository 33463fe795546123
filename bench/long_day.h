// The day's diary as a long day leaves it in the store: `lines` lines of the same food, their
// number and their total, not yet committed.
#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/preference_store.h"

// Every line of the long day.
inline constexpr std::string_view kLongDayLine = "150gr of Pork=40.5gr of proteins";

inline void WriteLongDay(PreferenceStore& store, int lines) {
  for (int i = 0; i < lines; ++i) {
    store.SetString("ListItems" + std::to_string(i), std::string(kLongDayLine));
  }
  store.SetInt("Count", lines);
  store.SetFloat("NumberOfProteins", 40.5f * static_cast<float>(lines));
}

/*
 * Starts from the default ads settings and replaces only what a non-empty environment variable
 * overrides. The promotions are stored as a function rather than as texts, so each call looks them
 * up anew.
 */
#include "app/ads_environment.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screen_texts.h"
#include "platform/log/log.h"

namespace {

// A whole text read as a number of seconds >= 0, or nothing.
bool ReadSeconds(const char* text, double& seconds) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // When end equals text no number was read, and a character left over rejects "5s"; strtod also
  // takes "inf" and "nan", which isfinite turns away.
  if (end == text || *end != '\0' || !std::isfinite(value) || value < 0) {
    return false;
  }
  seconds = value;
  return true;
}

}  // namespace

AdsSettings AdsSettingsFromEnvironment(const StringTables* strings) {
  AdsSettings settings;
  if (const char* unit = std::getenv("PROTEIN_DIARY_AD_UNIT"); unit && *unit) {
    settings.adUnitId = unit;
  }
  if (const char* keyword = std::getenv("PROTEIN_DIARY_AD_KEYWORD"); keyword && *keyword) {
    settings.keyword = keyword;
  }
  // Any value not starting with 0 counts, so "no" makes loads fail too.
  if (const char* fail = std::getenv("PROTEIN_DIARY_ADS_FAIL"); fail && *fail && *fail != '0') {
    settings.failLoads = true;
  }
  if (const char* gap = std::getenv("PROTEIN_DIARY_AD_GAP_S"); gap && *gap) {
    if (!ReadSeconds(gap, settings.minGapSeconds)) {
      Log::Error("PROTEIN_DIARY_AD_GAP_S='" + std::string(gap) +
                 "' is not a number of seconds >= 0; ads keep a gap of " +
                 std::to_string(static_cast<int>(settings.minGapSeconds)) + " s");
    }
  }
  settings.promotions = [strings] {
    std::vector<std::string> texts;
    for (const char* key : {"adPromotion1", "adPromotion2", "adPromotion3"}) {
      texts.push_back(ScreenText(strings, key));
    }
    return texts;
  };
  return settings;
}

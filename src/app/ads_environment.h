// The house ads' settings as the program starts them: tuned from the environment, to try the
// app's paths without ads (or with them more often) by hand, and with the promotions in the
// user's language from the Screens table.
#pragma once

#include "platform/ads/ads_settings.h"

class StringTables;

// PROTEIN_DIARY_AD_UNIT, PROTEIN_DIARY_AD_KEYWORD, PROTEIN_DIARY_ADS_FAIL and
// PROTEIN_DIARY_AD_GAP_S (seconds >= 0; anything else is logged and the default kept).
// The promotions are looked up in `strings` when the ads service first asks for them, so
// `strings` must outlive the service; null gives the English ones.
AdsSettings AdsSettingsFromEnvironment(const StringTables* strings);

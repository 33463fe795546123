// Every text colour of the screens against every surface it is drawn on keeps at least 4.5:1
// contrast, the level for body text.
#include "app/theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/contrast.h"

namespace {

// Multiplies each colour channel by 0.75, rounds to the nearest whole number and leaves alpha
// alone: 200 becomes 150, and 255 gives 191.25, so 191. The result never exceeds 191, so it fits
// the byte.
Color Darkened(Color c) {
  auto channel = [](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * 0.75)); };
  return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

TEST(ThemeTest, EveryTextKeepsItsContrastOnWhatItIsDrawnOn) {
  struct Pair {
    const char* what;
    Color text;
    Color surface;
  };
  // Only the pairs listed here are checked, so a text colour put on a new surface needs its own
  // row. The pressed primary button has no named colour here; its surface is worked out from the
  // normal one.
  const Pair pairs[] = {
      {"titles and labels on the screen", theme::kText, theme::kBackground},
      {"diary lines on their cards", theme::kText, theme::kSurface},
      {"tile captions", theme::kText, theme::kPrimarySoft},
      {"pressed tile captions", theme::kText, palette::kPressedSoft},
      {"notes, questions and hints", theme::kMutedText, theme::kBackground},
      {"placeholders and card captions", theme::kMutedText, theme::kSurface},
      {"primary button captions", theme::kOnPrimary, theme::kPrimary},
      {"pressed primary button captions", theme::kOnPrimary, Darkened(theme::kPrimary)},
      {"danger button captions", theme::kOnPrimary, theme::kDanger},
      {"disabled button captions", theme::kOnDisabled, theme::kDisabled},
      {"the day's total on its card", theme::kAccent, theme::kSurface},
      {"the target", theme::kPrimary, theme::kBackground},
      {"the ad's tag", theme::kPrimary, theme::kPrimarySoft},
  };
  for (const Pair& pair : pairs) {
    // A pair that fails does not stop the loop, so one run names every failing pair.
    EXPECT_GE(Contrast(pair.text, pair.surface), 4.5) << pair.what;
  }
}

}  // namespace

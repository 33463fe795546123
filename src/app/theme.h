// The app's look: the UI kit's palette and type scale, and the sizes of the 360 x 640
// reference canvas. Touch targets are at least 44 x 44 reference pixels.
#pragma once

#include "platform/ui/palette.h"

namespace theme {

inline constexpr float kCanvasWidth = 360;
inline constexpr float kCanvasHeight = 640;
inline constexpr float kMargin = 16;
inline constexpr float kGap = 8;
inline constexpr float kTouch = 48;  // the height of buttons and fields
// No touch target is smaller than this in either direction (the food tiles are this high),
// and the window never gets smaller than the canvas at a scale where it stays a finger's
// 44 pixels.
inline constexpr float kSmallestTarget = 44;
inline constexpr float kFingerPixels = 44;
inline constexpr int kMinWindowWidth =
    static_cast<int>(kCanvasWidth * kFingerPixels / kSmallestTarget + 0.999f);
inline constexpr int kMinWindowHeight =
    static_cast<int>(kCanvasHeight * kFingerPixels / kSmallestTarget + 0.999f);

// Type scale.
inline constexpr float kCaption = palette::kCaption;
inline constexpr float kBody = palette::kBody;
inline constexpr float kSubtitle = 20;
inline constexpr float kTitle = palette::kTitle;
inline constexpr float kDisplay = 32;

inline constexpr Color kBackground = palette::kCanvas;
inline constexpr Color kSurface = palette::kSurface;
inline constexpr Color kOutline = palette::kOutline;
inline constexpr Color kText = palette::kText;
inline constexpr Color kMutedText = palette::kMutedText;
inline constexpr Color kPrimary = palette::kPrimary;
inline constexpr Color kOnPrimary = palette::kOnPrimary;
inline constexpr Color kPrimarySoft = palette::kPrimarySoft;
inline constexpr Color kAccent{0x15, 0x80, 0x3D, 0xFF};  // green-700
inline constexpr Color kDanger = palette::kDanger;
inline constexpr Color kDisabled = palette::kDisabled;
inline constexpr Color kOnDisabled = palette::kOnDisabled;

}  // namespace theme

// The app's one palette and type scale. Text colours keep at least 4.5:1 contrast against
// the surfaces they are drawn on; touch targets are at least 44 x 44 reference pixels.
#pragma once

#include "platform/ui/color.h"

namespace theme {

inline constexpr float kCanvasWidth = 360;
inline constexpr float kCanvasHeight = 640;
inline constexpr float kMargin = 16;
inline constexpr float kGap = 8;
inline constexpr float kTouch = 48;  // the height of buttons and fields

// Type scale.
inline constexpr float kCaption = 13;
inline constexpr float kBody = 16;
inline constexpr float kSubtitle = 20;
inline constexpr float kTitle = 24;
inline constexpr float kDisplay = 32;

inline constexpr Color kBackground{0xF8, 0xFA, 0xFC, 0xFF};  // slate-50
inline constexpr Color kSurface{0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr Color kOutline{0xCB, 0xD5, 0xE1, 0xFF};    // slate-300
inline constexpr Color kText{0x0F, 0x17, 0x2A, 0xFF};       // slate-900
inline constexpr Color kMutedText{0x47, 0x55, 0x69, 0xFF};  // slate-600
inline constexpr Color kPrimary{0x1D, 0x4E, 0xD8, 0xFF};    // blue-700
inline constexpr Color kOnPrimary{0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr Color kPrimarySoft{0xDB, 0xEA, 0xFE, 0xFF};  // blue-100
inline constexpr Color kAccent{0x15, 0x80, 0x3D, 0xFF};       // green-700
inline constexpr Color kDanger{0xB9, 0x1C, 0x1C, 0xFF};       // red-700
inline constexpr Color kDisabled{0xE2, 0xE8, 0xF0, 0xFF};     // slate-200
inline constexpr Color kOnDisabled{0x47, 0x55, 0x69, 0xFF};

}  // namespace theme

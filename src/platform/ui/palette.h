// The UI kit's one palette and type scale: the colours of the widgets' own chrome (button
// bodies, field boxes, focus rings, the ring's track, the ad overlay), which the app's theme
// uses for its layouts too. Every text colour here keeps 4.5:1 contrast against the surface
// it is drawn on (tests/app/theme_test.cpp checks the pairs the screens use).
#pragma once

#include "platform/ui/color.h"

namespace palette {

inline constexpr Color kLetterbox{0x1E, 0x29, 0x3B, 0xFF};  // slate-800
inline constexpr Color kCanvas{0xF8, 0xFA, 0xFC, 0xFF};     // slate-50
inline constexpr Color kSurface{0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr Color kOutline{0xCB, 0xD5, 0xE1, 0xFF};    // slate-300
inline constexpr Color kText{0x0F, 0x17, 0x2A, 0xFF};       // slate-900
inline constexpr Color kMutedText{0x47, 0x55, 0x69, 0xFF};  // slate-600
inline constexpr Color kPrimary{0x1D, 0x4E, 0xD8, 0xFF};    // blue-700
inline constexpr Color kOnPrimary{0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr Color kPrimarySoft{0xDB, 0xEA, 0xFE, 0xFF};  // blue-100
inline constexpr Color kPressedSoft{0xBF, 0xDB, 0xFE, 0xFF};  // blue-200
inline constexpr Color kDanger{0xB9, 0x1C, 0x1C, 0xFF};       // red-700
inline constexpr Color kDisabled{0xE2, 0xE8, 0xF0, 0xFF};     // slate-200
inline constexpr Color kOnDisabled{0x47, 0x55, 0x69, 0xFF};
inline constexpr Color kShadow{0x0F, 0x17, 0x2A, 0x22};
inline constexpr Color kScrim{0x0F, 0x17, 0x2A, 0xF2};
// The keyboard focus: a dark ring parted from the button by a white gap, so some part of it
// stands out 3:1 against any button body and the ring against any background.
inline constexpr Color kFocusRing = kText;
inline constexpr Color kFocusGap = kSurface;

inline constexpr float kBody = 16;
inline constexpr float kCaption = 13;
inline constexpr float kTitle = 24;

}  // namespace palette

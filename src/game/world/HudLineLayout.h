#pragma once

#include <cstdint>

// Where the selected object's line sits in the HUD bar, and the texts it shows: the line's text
// starts at (kTextX, kTextY) and an icon after it is centred on kIconY; below "No way there" the
// line moves down by kUnreachableShift.
namespace HudLineLayout {

inline constexpr int32_t kTextX = 489;
inline constexpr int32_t kTextY = 715;
inline constexpr int32_t kIconY = 712;
inline constexpr int32_t kUnreachableShift = 25;
// "No way there" and the production left (one "%i").
inline constexpr int32_t kUnreachableText = 54;
inline constexpr int32_t kLeftText = 53;

}  // namespace HudLineLayout

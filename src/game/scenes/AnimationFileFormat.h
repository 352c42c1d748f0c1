#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/scenes/CAnimationCache.h"

// The two forms of a key-frame animation file: the authored .anm text and its .bnm binary copy.
// Both readers fill a local entry and hand it over only when the whole file was good, so a damaged
// file never leaves half an animation behind. The path field of the entry is not touched.
namespace Lark {

// Counts a file may declare: more key frames or triangles than these, or more mesh corners in all
// frames together than kMaxAnimationCorners, make the file damaged rather than a huge allocation.
constexpr int32_t kMaxAnimationFrames = 100000;
constexpr int32_t kMaxAnimationTriangles = 100000;
constexpr int64_t kMaxAnimationCorners = int64_t{1} << 22;
// A .bnm holding the most the limits allow is smaller than this; larger files are not read.
constexpr size_t kMaxBnmFileSize = size_t{64} << 20;

// The .anm text, read line by line (ReadTextLine) and split into words (SplitWords):
//   N                    key frames are N + 1; a leading "b" (the converted mark) is passed over
//   fps
//   N + 1 lines          x y angle scaleX scaleY alpha; 0-1 words take nothing, 2 take x y, 3-4
//                        add the angle, 5 the scale, 6 or more the alpha
//   M                    triangles; the file may end before this line (no mesh)
//   3M lines             u v texture points; other than two words give (0, 0)
//   (N + 1) x 3M lines   x y mesh corners, frame by frame; other than two words give (0, 0)
// Missing lines read as empty. Angles are stored negated and wrapped into 0..360. False when a
// count is beyond the limits.
[[nodiscard]] bool ReadAnmText(FILE* file, CAnimationCacheEntry& data);

// The .bnm binary: little-endian, no header, no padding; f32 floats, i32 integers.
//   f32 fps; i32 triangles M; i32 frames F
//   F times: f32 x, y, scaleX, scaleY, angle (stored form), alpha; i32 n; n times f32 x, y
//   i32 P; P times f32 u, v
// Every count is checked against the bytes that remain before anything is allocated. False for a
// file that is short, has bytes left over, declares counts beyond the limits, or whose corner and
// texture-point counts are not 3M each (0 for every frame and for P when M is 0).
[[nodiscard]] bool ReadBnmBytes(std::string_view bytes, CAnimationCacheEntry& data);
std::string WriteBnmBytes(const CAnimationCacheEntry& data);

}  // namespace Lark

#pragma once

#include <cstdint>

// The engine's resampler, 16.16 fixed point. Output pixel (i, j) samples the source at
// s = 32768 + i x step (step = old size x 65536 / new size, truncated) on each axis; its own pixel
// is (s - 32768) >> 16, its neighbours s >> 16 and the one before. Each channel of the result is
// the truncated mean of the four neighbours, and a neighbour outside the source is replaced,
// both coordinates together, by the own pixel.
//
// Sizes are positive; out holds newWidth x newHeight words. False when memory for the tap
// tables runs out (out is then unchanged).
bool resamplePixels(const uint32_t* source, int32_t width, int32_t height, uint32_t* out, int32_t newWidth,
                    int32_t newHeight);

#pragma once

#include <array>
#include <cstdint>

#include "engine/core/video/VideoPicture.h"

// The picture of a decoded frame as pixel words (bytes R, G, B, A), width words per row, top row
// first. Nothing is written beyond width x height words.
namespace video {

// BT.601 video-range Y'CbCr to RGB: Y' = (Y - 16) / 219, U' = (Cb - 128) / 224 and V' = (Cr - 128)
// / 224 in single precision; R = (Y' + 1.402 V') x 255 and B = (Y' + 1.772 U') x 255 in single
// precision, G = (Y' - 0.3441362834574507 U' - 0.714136273324661 V') x 255 in double precision;
// each truncated toward zero and clamped to 0..255. Every pixel gets the alpha byte. The work is
// done in integers with the exact tables of VideoColourTables, two rows per chroma row.
void convertFrame(const VideoPicture& picture, uint32_t* pixels, uint8_t alpha);

// Whether 32-column blocks (AVX2, where the processor has it) may be used; the 16-column ones
// (SSE2) do the rest. Returns the previous setting; tests compare both.
bool allowWideBlocks(bool allowed);

// The alpha of an alpha companion's frame: a = R as above, the pixel is alphaTable[a].
void convertAlpha(const VideoPicture& picture, uint32_t* pixels, const std::array<uint32_t, 256>& alphaTable);

// Entry a is alpha a with colour bytes 0.
std::array<uint32_t, 256> buildAlphaTable();

}  // namespace video

#pragma once

#include <cstdint>

namespace platform::d3d {

// Linear filtering of a rectangle's row in passes that give exactly what bilinear() gives texel
// by texel: the two texel rows the pixels fall between are first blended down, per texel, with
// the row's weight; the blended texels are then paired as the pixels read them (the column on
// each side of a pixel's centre: mostly neighbours), and each pixel blends its pair across with
// its own weight. All
// in whole numbers: for weights wx, wy of the second column and row,
//   down  = c0 (256 - wy) + c1 wy                                (at most 65280 per channel)
//   pixel = (down(x0) (256 - wx) + down(x1) wx + 32768) >> 16    (the sum stays below 2^24)
// which is bilinear()'s sum with its terms in another order.

// Blends texels [0, count) of the two rows down: down holds four 16-bit channels per texel, in
// the texel's channel order (blue first). Pairs each blended texel with the next: pair k is
// texels k and k + 1, for k below count - 1, stored as eight 16-bit lanes (first's channel,
// second's channel, channel by channel) in the form blendPairsAcross reads.
void blendRowsDown(const uint32_t* first, const uint32_t* second, int32_t count, uint32_t weight, uint16_t* down,
                   uint16_t* pairs);

// Pairs that are not neighbours (at the texture's edges, where the address mode brings the
// second column back): pair k is texels firstColumn[k] and secondColumn[k] of down.
void pairColumns(const uint16_t* down, const int32_t* firstColumn, const int32_t* secondColumn, int32_t count,
                 uint16_t* pairs);

// The weights of a pixel's pair as blendPairsAcross takes them: 256 - weight in the low half, the
// weight of the second column in the high half.
inline uint32_t pairWeights(uint32_t weight) {
    return (256 - weight) | weight << 16;
}

// The pixels of a row: pixel i blends pair pairOf[i] with weights[i] (from pairWeights); alphaOr
// is or-ed into each.
void blendPairsAcross(const uint16_t* pairs, const int32_t* pairOf, const uint32_t* weights, int32_t count,
                      uint32_t alphaOr, uint32_t* out);

}  // namespace platform::d3d

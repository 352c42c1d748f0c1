/*
 * Scales rows of 32-bit texels with bilinear weights in fixed point. blendRowsDown mixes two
 * source rows into 16-bit channels, 256 times their value, and lays neighbouring texels side by
 * side as pairs; pairColumns makes such pairs from chosen columns instead. blendPairsAcross then
 * mixes each pair into one output pixel. SIMD loops take what they can and plain loops finish the
 * row with the same arithmetic.
 */
#include "platform/d3d/raster/BilinearRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/system/CpuFeatures.h"

namespace platform::d3d {

namespace {

// The pairs hold each channel less 32768 (its top bit flipped): the signed multiply-add of 16-bit
// lanes then takes 32768 * 256 off every sum, which comes back with the rounding.
constexpr uint16_t kFlip = 0x8000;
// The second 32768 is half of the 65536 divided out at the end. For a channel of 200 in all four
// texels: 51200 - 32768 = 18432, times 256 is 4718592, plus the bias is 13139968, and shifting
// right by 16 gives 200.
constexpr int32_t kBias = 32768 * 256 + 32768;

}  // namespace

// The weight runs from 0 (first row alone) to 256 (second row alone). Channels 100 and 200 at
// weight 64 give 100 * 192 + 200 * 64 = 32000, which is 125 * 256. Pair k joins texels k and k +
// 1, so count texels make count - 1 pairs, and a single texel makes none.
void blendRowsDown(const uint32_t* first, const uint32_t* second, int32_t count, uint32_t weight, uint16_t* down,
                   uint16_t* pairs) {
    int32_t i = 0;
#if defined(__SSE2__)
    // Four texels at a time, each channel's product below 65536 in a 16-bit lane; the pairs are
    // made from the registers (texels i - 1 and i from the last block's high half).
    const __m128i zero = _mm_setzero_si128();
    const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(kFlip));
    // The two weights add up to 256, so a sum is at most 255 * 256 = 65280 and the low 16 bits
    // that the multiply keeps are the whole result.
    const __m128i firstWeight = _mm_set1_epi16(static_cast<int16_t>(256 - weight));
    const __m128i secondWeight = _mm_set1_epi16(static_cast<int16_t>(weight));
    const auto pair = [flip](__m128i a, __m128i b) {
        return _mm_xor_si128(_mm_unpacklo_epi16(a, b), flip);
    };
    __m128i lastTexel = zero;
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + i));
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), firstWeight),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), secondWeight));
        const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), firstWeight),
                                           _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), secondWeight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(down + 4 * i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(down + 4 * i + 8), high);
        // Shifting by 8 bytes brings the upper texel of each register down, where the unpack in
        // pair reads it.
        const __m128i second1 = _mm_srli_si128(low, 8);
        const __m128i second3 = _mm_srli_si128(high, 8);
        // The pair that spans two blocks can be made only once the later block is known; the first
        // block has no left neighbour.
        if (i > 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * (i - 1)), pair(lastTexel, low));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * i), pair(low, second1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * (i + 1)), pair(second1, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * (i + 2)), pair(high, second3));
        lastTexel = second3;
    }
#endif
    // The blocks leave the pair after their last texel open. With 6 texels, i is 4 and pairs 0 to
    // 2 are done, so pairing resumes at 3 while the blending resumes at texel 4.
    const int32_t paired = i > 0 ? i - 1 : 0;
    for (; i < count; ++i) {
        for (int32_t c = 0; c < 4; ++c) {
            const uint32_t shift = static_cast<uint32_t>(8 * c);
            down[4 * i + c] = static_cast<uint16_t>(((first[i] >> shift) & 0xFF) * (256 - weight) +
                                                    ((second[i] >> shift) & 0xFF) * weight);
        }
    }
    for (int32_t k = paired; k + 1 < count; ++k) {
        for (int32_t c = 0; c < 4; ++c) {
            pairs[8 * k + 2 * c] = static_cast<uint16_t>(down[4 * k + c] ^ kFlip);
            pairs[8 * k + 2 * c + 1] = static_cast<uint16_t>(down[4 * (k + 1) + c] ^ kFlip);
        }
    }
}

// The two columns of a pair need not be neighbours: they may be the same texel, or the last and
// the first of a row. Each index must lie inside the row that blendRowsDown wrote to down.
void pairColumns(const uint16_t* down, const int32_t* firstColumn, const int32_t* secondColumn, int32_t count,
                 uint16_t* pairs) {
    int32_t k = 0;
#if defined(__SSE2__)
    const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(kFlip));
    for (; k < count; ++k) {
        // Loads just the 8 bytes of one texel, so the last column is not read past its end.
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(down + 4 * firstColumn[k]));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(down + 4 * secondColumn[k]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * k), _mm_xor_si128(_mm_unpacklo_epi16(a, b), flip));
    }
#endif
    for (; k < count; ++k) {
        for (int32_t c = 0; c < 4; ++c) {
            pairs[8 * k + 2 * c] = static_cast<uint16_t>(down[4 * firstColumn[k] + c] ^ kFlip);
            pairs[8 * k + 2 * c + 1] = static_cast<uint16_t>(down[4 * secondColumn[k] + c] ^ kFlip);
        }
    }
}

#if defined(__SSE2__) && defined(__x86_64__)

// Lets these functions use AVX2 in a build whose baseline lacks it; they may run only after the
// processor has been asked.
#define BILINEAR_AVX2 __attribute__((target("avx2")))

// Pixels at and at + 1, one in each 128-bit half, as 32-bit channels.
BILINEAR_AVX2 __m256i twoPixelsAvx2(const uint16_t* pairs, const int32_t* pairOf, const uint32_t* weights, int32_t at) {
    // Repeats each of the two weights over the four channels of its own half.
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m256i pair = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 8 * pairOf[at]))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 8 * pairOf[at + 1])), 1);
    const __m256i weight = _mm256_permutevar8x32_epi32(
            _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + at))), spread);
    // With weights that add up to 256 the biased sum is never negative, so the logical shift
    // leaves a channel of 0 to 255.
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(pair, weight), _mm256_set1_epi32(kBias)), 16);
}

// Eight pixels at a time; returns the pixels done.
BILINEAR_AVX2 int32_t blendPairsAcrossAvx2(const uint16_t* pairs, const int32_t* pairOf, const uint32_t* weights,
                                           int32_t count, uint32_t alphaOr, uint32_t* out) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int32_t>(alphaOr));
    // packs and packus work within each half: pixels 0, 2, 4, 6 land in the low half, 1, 3, 5, 7
    // in the high one.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i words = _mm256_packs_epi32(twoPixelsAvx2(pairs, pairOf, weights, i),
                                                 twoPixelsAvx2(pairs, pairOf, weights, i + 2));
        const __m256i moreWords = _mm256_packs_epi32(twoPixelsAvx2(pairs, pairOf, weights, i + 4),
                                                     twoPixelsAvx2(pairs, pairOf, weights, i + 6));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, moreWords), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(bytes, alpha));
    }
    // The result is a multiple of 8, and the caller continues from there: of 13 pixels, 8 are done
    // here, 4 in the next loop and 1 in the last.
    return i;
}

#undef BILINEAR_AVX2

#endif

// Pixel i takes pair pairOf[i]. Its weight word holds the first texel's weight in the low 16 bits
// and the second's in the high 16, which must add up to 256 for kBias to cancel the flip. The bits
// of alphaOr are set in every pixel.
void blendPairsAcross(const uint16_t* pairs, const int32_t* pairOf, const uint32_t* weights, int32_t count,
                      uint32_t alphaOr, uint32_t* out) {
    int32_t i = 0;
#if defined(__SSE2__)
#if defined(__x86_64__)
    if (cpuHasAvx2()) {
        i = blendPairsAcrossAvx2(pairs, pairOf, weights, count, alphaOr, out);
    }
#endif
    const __m128i bias = _mm_set1_epi32(kBias);
    const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(alphaOr));
    const auto pixel = [&](int32_t at) {
        const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 8 * pairOf[at]));
        // The repeated word puts the low weight on each even lane and the high weight on each odd
        // lane, matching the order of a pair's channels.
        const __m128i sum = _mm_madd_epi16(pair, _mm_set1_epi32(static_cast<int32_t>(weights[at])));
        return _mm_srli_epi32(_mm_add_epi32(sum, bias), 16);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i words = _mm_packs_epi32(pixel(i), pixel(i + 1));
        const __m128i moreWords = _mm_packs_epi32(pixel(i + 2), pixel(i + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(words, moreWords), alpha));
    }
#endif
    for (; i < count; ++i) {
        const uint16_t* const pair = pairs + 8 * pairOf[i];
        const auto firstWeight = static_cast<int32_t>(weights[i] & 0xFFFF);
        const auto secondWeight = static_cast<int32_t>(weights[i] >> 16);
        uint32_t pixel = 0;
        for (int32_t c = 0; c < 4; ++c) {
            // Reading the flipped value as signed gives the channel less 32768, as the SIMD
            // multiply-add sees it.
            const int32_t a = static_cast<int16_t>(pair[2 * c]);
            const int32_t b = static_cast<int16_t>(pair[2 * c + 1]);
            // Blended channels 25600 and 51200 with weights 192 and 64 come to 8192000 once the
            // flip is cancelled, which is 125 after the rounding shift. The cast to unsigned comes
            // before the shifts, so channel 3 can move into the top byte.
            pixel |= static_cast<uint32_t>(a * firstWeight + b * secondWeight + kBias) >> 16 << (8 * c);
        }
        out[i] = pixel | alphaOr;
    }
}

}  // namespace platform::d3d

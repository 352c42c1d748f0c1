#include "engine/core/image/KImageResampler.h"

#include <new>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// One axis: for each output coordinate the own index and the lower neighbour (the upper one is
// lower + 1), and whether each neighbour lies inside.
struct Taps {
    int32_t own;
    int32_t lower;
    bool lowerInside;
    bool upperInside;
};

std::vector<Taps> makeTaps(int32_t oldSize, int32_t newSize) {
    std::vector<Taps> taps(static_cast<size_t>(newSize));
    // 64-bit: oldSize x 65536 and the running coordinate overflow 32 bits from 32768 pixels on.
    const int64_t step = static_cast<int64_t>(oldSize) * 65536 / newSize;
    int64_t s = 32768;
    for (Taps& tap : taps) {
        tap.own = static_cast<int32_t>((s - 32768) >> 16);
        const int32_t upper = static_cast<int32_t>(s >> 16);
        tap.lower = upper - 1;
        tap.lowerInside = tap.lower >= 0 && tap.lower < oldSize;
        tap.upperInside = upper >= 0 && upper < oldSize;
        s += step;
    }
    return taps;
}

// Per-channel mean of four words, truncated; two channels travel in each half so that no sum
// (at most 4 x 255) crosses into the next channel.
inline uint32_t mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t redBlue = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
    const uint32_t greenAlpha =
            ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) + ((d >> 8) & 0x00FF00FFu);
    return ((redBlue >> 2) & 0x00FF00FFu) | (((greenAlpha >> 2) & 0x00FF00FFu) << 8);
}

// A run of columns whose neighbours all lie inside, between two rows that lie inside.
void meanInteriorRun(const uint32_t* lowerRow, const uint32_t* upperRow, const Taps* columns, int32_t count,
                     uint32_t* out) {
    int32_t i = 0;
#ifdef __SSE2__
    // Four outputs at a time: each takes two adjacent words from each row.
    const __m128i zero = _mm_setzero_si128();
    const auto sumOfTwo = [&](const Taps& first, const Taps& second) {
        const __m128i lower =
                _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lowerRow + first.lower)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lowerRow + second.lower)));
        const __m128i upper =
                _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upperRow + first.lower)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upperRow + second.lower)));
        // 16-bit channel sums of both rows: the first output's two columns, then the second's.
        const __m128i firstPair = _mm_add_epi16(_mm_unpacklo_epi8(lower, zero), _mm_unpacklo_epi8(upper, zero));
        const __m128i secondPair = _mm_add_epi16(_mm_unpackhi_epi8(lower, zero), _mm_unpackhi_epi8(upper, zero));
        const __m128i sums =
                _mm_add_epi16(_mm_unpacklo_epi64(firstPair, secondPair), _mm_unpackhi_epi64(firstPair, secondPair));
        return _mm_srli_epi16(sums, 2);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i means =
                _mm_packus_epi16(sumOfTwo(columns[i], columns[i + 1]), sumOfTwo(columns[i + 2], columns[i + 3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), means);
    }
#endif
    for (; i < count; ++i) {
        const int32_t x = columns[i].lower;
        out[i] = mean4(lowerRow[x], lowerRow[x + 1], upperRow[x], upperRow[x + 1]);
    }
}

}  // namespace

bool resamplePixels(const uint32_t* source, int32_t width, int32_t height, uint32_t* out, int32_t newWidth,
                    int32_t newHeight) {
    std::vector<Taps> columns;
    std::vector<Taps> rows;
    try {
        columns = makeTaps(width, newWidth);
        rows = makeTaps(height, newHeight);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The neighbours move right as the output column does, so the columns whose neighbours both
    // lie inside form one run.
    int32_t interiorBegin = 0;
    while (interiorBegin < newWidth && !(columns[interiorBegin].lowerInside && columns[interiorBegin].upperInside)) {
        ++interiorBegin;
    }
    int32_t interiorEnd = interiorBegin;
    while (interiorEnd < newWidth && columns[interiorEnd].lowerInside && columns[interiorEnd].upperInside) {
        ++interiorEnd;
    }

    const size_t stride = static_cast<size_t>(width);
    for (const Taps& row : rows) {
        const uint32_t* const lowerRow = source + static_cast<size_t>(row.lowerInside ? row.lower : 0) * stride;
        const uint32_t* const upperRow = source + static_cast<size_t>(row.upperInside ? row.lower + 1 : 0) * stride;
        const uint32_t* const ownRow = source + static_cast<size_t>(row.own) * stride;
        const bool rowsInside = row.lowerInside && row.upperInside;
        for (int32_t i = 0; i < newWidth; ++i) {
            if (rowsInside && i == interiorBegin) {
                meanInteriorRun(lowerRow, upperRow, columns.data() + i, interiorEnd - i, out + i);
                i = interiorEnd - 1;
                continue;
            }
            const Taps& column = columns[static_cast<size_t>(i)];
            const uint32_t own = ownRow[column.own];
            const int32_t upper = column.lower + 1;
            const uint32_t lowerLower = row.lowerInside && column.lowerInside ? lowerRow[column.lower] : own;
            const uint32_t lowerUpper = row.lowerInside && column.upperInside ? lowerRow[upper] : own;
            const uint32_t upperLower = row.upperInside && column.lowerInside ? upperRow[column.lower] : own;
            const uint32_t upperUpper = row.upperInside && column.upperInside ? upperRow[upper] : own;
            out[i] = mean4(lowerLower, lowerUpper, upperLower, upperUpper);
        }
        out += newWidth;
    }
    return true;
}

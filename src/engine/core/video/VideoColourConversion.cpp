/*
 * Turns decoded YCbCr pictures into 32-bit pixels, either in full colour with one fixed alpha or
 * as alpha values taken from the picture's red. The rows are walked in groups that share a chroma
 * row, and each group is converted from left to right: wide blocks first where the processor and
 * the chroma layout allow, then single columns for the rest. Colours are fixed-point sums of a
 * luma term and table terms for the two chroma samples. The tables mark some chroma pairs as
 * exceptions, whose green bytes are replaced after the pixels are written. The switch for the
 * widest blocks is the one piece of changeable state kept here.
 */
#include "engine/core/video/VideoColourConversion.h"

#include <algorithm>
#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/image/KImagePixels.h"
#include "engine/core/video/VideoColourTables.h"
#include "platform/system/CpuFeatures.h"

namespace video {

namespace {

using Terms = VideoColourTables::Terms;
// All sums of terms carry this many fraction bits, and every path shifts them out only after luma
// and chroma are added.
constexpr int32_t kFractionBits = VideoColourTables::kFractionBits;

// Shift from luma to chroma coordinates: 1 where the chroma plane is half as large.
int32_t subsampling(int32_t lumaSize, int32_t chromaSize) {
    // A luma width of 640 with a chroma width of 320 gives 1; equal sizes give 0.
    return chromaSize < lumaSize ? 1 : 0;
}

// The output rows that share one chroma row: two where the chroma plane has half the rows (the
// last one alone when the picture's height is odd), one otherwise.
struct RowGroup {
    // The input pointers already stand at the picture's first column, so all of them are indexed
    // with columns counted from 0. Only the first `rows` entries of luma and out are set.
    const uint8_t* luma[2] = {};
    uint32_t* out[2] = {};
    int32_t rows = 0;
    const uint8_t* cb = nullptr;
    const uint8_t* cr = nullptr;
    int32_t width = 0;
    // 1 when two neighbouring columns share a chroma sample, 0 when each has its own.
    int32_t shiftX = 0;
};

// The shift comes before the clamp: a negative sum stays negative and becomes 0, one past the top
// becomes 255.
uint32_t channel(int32_t sum) {
    return static_cast<uint32_t>(std::clamp(sum >> kFractionBits, 0, 255));
}

// The terms of the chroma sample of a column.
Terms chromaTerms(const VideoColourTables& tables, const RowGroup& group, int32_t column) {
    // With a shift of 1, columns 6 and 7 both use sample 3.
    const int32_t sample = column >> group.shiftX;
    const Terms& fromCr = tables.crTerms[group.cr[sample]];
    const Terms& fromCb = tables.cbTerms[group.cb[sample]];
    Terms sum;
    sum.red = fromCr.red;
    sum.green = fromCr.green + fromCb.green;
    // Added as unsigned because mark bits may carry into the sign; unsigned addition wraps, as the
    // vector additions do, where signed overflow would be undefined.
    sum.mark = static_cast<int32_t>(static_cast<uint32_t>(fromCr.mark) + static_cast<uint32_t>(fromCb.mark));
    sum.blue = fromCb.blue;
    return sum;
}

// Columns [from, width) one pixel at a time; returns the mark bits of their samples.
uint32_t convertColumns(const VideoColourTables& tables, const RowGroup& group, int32_t from, uint32_t alphaBits) {
    // Gathered over the whole run so that the caller can skip the patching pass when no sample was
    // an exception.
    uint32_t marks = 0;
    for (int32_t column = from; column < group.width; ++column) {
        const Terms terms = chromaTerms(tables, group, column);
        marks |= static_cast<uint32_t>(terms.mark);
        for (int32_t row = 0; row < group.rows; ++row) {
            const int32_t luma = tables.lumaStep * group.luma[row][column];
            // Red goes into the lowest byte, then green, blue and alpha in the highest; the vector
            // code below writes the same order.
            group.out[row][column] = channel(luma + terms.red) | channel(luma + terms.green) << 8 |
                                     channel(luma + terms.blue) << 16 | alphaBits;
        }
    }
    return marks;
}

// Puts the kept green bytes into the pixels of columns [from, to) whose samples are exceptions.
void patchExceptions(const VideoColourTables& tables, const RowGroup& group, int32_t from, int32_t to) {
    // Runs after the pixels are written, since it changes only their green byte. Doing a column
    // twice is harmless: the same byte is stored again.
    for (int32_t column = from; column < to; ++column) {
        const uint32_t mark = static_cast<uint32_t>(chromaTerms(tables, group, column).mark);
        if ((mark & VideoColourTables::kExceptionBits) == 0) {
            continue;
        }
        // The marks summed from both chroma samples pick the exception, and the pixel's luma then
        // picks the green byte in it.
        const VideoColourTables::Exception& exception = tables.exceptions[exceptionIndex(mark)];
        for (int32_t row = 0; row < group.rows; ++row) {
            uint32_t& pixel = group.out[row][column];
            // A pixel 0xFF102030 with a kept green of 0x21 becomes 0xFF102130.
            pixel = (pixel & 0xFFFF00FFu) | static_cast<uint32_t>(exception.green[group.luma[row][column]]) << 8;
        }
    }
}

#if defined(__SSE2__)

// Sixteen columns of each row of the group at a time, while the chroma planes have half the
// columns: even and odd pixels are computed apart, each lined up with its chroma sample, and
// interleaved when the bytes are packed. Returns the columns done and ORs the samples' mark bits
// into marks.
int32_t convertBlocks(const VideoColourTables& tables, const RowGroup& group, int32_t from, uint8_t alpha,
                      __m128i& marks) {
    // A block takes sixteen luma bytes per row and eight samples of each chroma plane. The
    // starting column has to be even, so that it begins on a chroma sample.
    constexpr int32_t kBlock = 16;
    // lumaStep * Y as (Y << 6) * (lumaStep >> 6) + Y * (lumaStep & 63), both factors in 16 bits.
    const __m128i lumaFactors = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(tables.lumaStep >> 6) |
                                                                    static_cast<uint32_t>(tables.lumaStep & 63) << 16));
    // Keeps the low byte of each 16-bit word, which is the even column of a pair.
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i alphaBytes = _mm_set1_epi8(static_cast<char>(alpha));
    const auto lumaTerms = [&](__m128i words, __m128i& low, __m128i& high) {
        // The largest value, 255 << 6 = 16320, still fits the signed 16-bit factors of the
        // multiply-add. A luma of 100 with a step of 1000, split into 15 and 40, gives 6400 * 15 +
        // 100 * 40 = 100000, the same as 100 * 1000.
        const __m128i shifted = _mm_slli_epi16(words, 6);
        low = _mm_madd_epi16(_mm_unpacklo_epi16(shifted, words), lumaFactors);
        high = _mm_madd_epi16(_mm_unpackhi_epi16(shifted, words), lumaFactors);
    };
    // Four samples' terms as one vector per lane kind.
    const auto transpose = [](const __m128i* terms, __m128i& red, __m128i& green, __m128i& mark, __m128i& blue) {
        // Relies on the order red, green, mark, blue inside Terms. After the first step a register
        // holds red 0, red 1, green 0, green 1, and the second step joins the pairs of samples 0-1
        // and 2-3.
        const __m128i redGreen01 = _mm_unpacklo_epi32(terms[0], terms[1]);
        const __m128i redGreen23 = _mm_unpacklo_epi32(terms[2], terms[3]);
        const __m128i markBlue01 = _mm_unpackhi_epi32(terms[0], terms[1]);
        const __m128i markBlue23 = _mm_unpackhi_epi32(terms[2], terms[3]);
        red = _mm_unpacklo_epi64(redGreen01, redGreen23);
        green = _mm_unpackhi_epi64(redGreen01, redGreen23);
        mark = _mm_unpacklo_epi64(markBlue01, markBlue23);
        blue = _mm_unpackhi_epi64(markBlue01, markBlue23);
    };
    // Eight bytes of one channel for the even pixels, then eight for the odd ones.
    const auto channelBytes = [](__m128i evenLow, __m128i evenHigh, __m128i oddLow, __m128i oddHigh, __m128i low,
                                 __m128i high) {
        // The two saturating packs do the clamping of channel(): first to signed 16 bits, which
        // keeps the sign, then to 0..255.
        const __m128i even = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(evenLow, low), kFractionBits),
                                             _mm_srai_epi32(_mm_add_epi32(evenHigh, high), kFractionBits));
        // The odd pixels add the same chroma terms as the even ones, because each pair of columns
        // shares one sample.
        const __m128i odd = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(oddLow, low), kFractionBits),
                                            _mm_srai_epi32(_mm_add_epi32(oddHigh, high), kFractionBits));
        return _mm_packus_epi16(even, odd);
    };

    int32_t column = from;
    // Stops before a block would pass the picture's width; the columns left over go to
    // convertColumns().
    for (; column + kBlock <= group.width; column += kBlock) {
        __m128i terms[8];
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t sample = (column >> 1) + i;
            // One addition sums all four terms of a sample. The aligned loads need each table
            // entry to be 16 bytes long and to start on a 16-byte boundary.
            terms[i] =
                    _mm_add_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(&tables.crTerms[group.cr[sample]])),
                                  _mm_load_si128(reinterpret_cast<const __m128i*>(&tables.cbTerms[group.cb[sample]])));
        }
        __m128i red[2], green[2], mark[2], blue[2];
        transpose(terms, red[0], green[0], mark[0], blue[0]);
        transpose(terms + 4, red[1], green[1], mark[1], blue[1]);
        // Only collected here; convertGroup() does the patching once the whole row group is
        // written.
        marks = _mm_or_si128(marks, _mm_or_si128(mark[0], mark[1]));

        for (int32_t row = 0; row < group.rows; ++row) {
            // Loaded unaligned, as the picture may begin at any column of its plane.
            const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group.luma[row] + column));
            __m128i evenLow, evenHigh, oddLow, oddHigh;
            // Words are little-endian, so the low byte of each is the even column and the high
            // byte, taken by the shift below, the odd one.
            lumaTerms(_mm_and_si128(luma, lowBytes), evenLow, evenHigh);
            lumaTerms(_mm_srli_epi16(luma, 8), oddLow, oddHigh);
            const __m128i reds = channelBytes(evenLow, evenHigh, oddLow, oddHigh, red[0], red[1]);
            const __m128i greens = channelBytes(evenLow, evenHigh, oddLow, oddHigh, green[0], green[1]);
            const __m128i blues = channelBytes(evenLow, evenHigh, oddLow, oddHigh, blue[0], blue[1]);
            // Words R | G << 8 and B | A << 8 for the even pixels, then for the odd ones.
            const __m128i redGreenEven = _mm_unpacklo_epi8(reds, greens);
            // The low eight bytes of each channel belong to even pixels and the high eight to odd
            // ones, so the two unpacks keep them apart.
            const __m128i redGreenOdd = _mm_unpackhi_epi8(reds, greens);
            const __m128i blueAlphaEven = _mm_unpacklo_epi8(blues, alphaBytes);
            const __m128i blueAlphaOdd = _mm_unpackhi_epi8(blues, alphaBytes);
            // Back into column order.
            const __m128i redGreen0 = _mm_unpacklo_epi16(redGreenEven, redGreenOdd);
            const __m128i redGreen1 = _mm_unpackhi_epi16(redGreenEven, redGreenOdd);
            const __m128i blueAlpha0 = _mm_unpacklo_epi16(blueAlphaEven, blueAlphaOdd);
            const __m128i blueAlpha1 = _mm_unpackhi_epi16(blueAlphaEven, blueAlphaOdd);
            __m128i* const out = reinterpret_cast<__m128i*>(group.out[row] + column);
            // Joining a red-green word with its blue-alpha word completes a pixel; each store
            // writes four pixels, in column order.
            _mm_storeu_si128(out, _mm_unpacklo_epi16(redGreen0, blueAlpha0));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(redGreen0, blueAlpha0));
            _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(redGreen1, blueAlpha1));
            _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(redGreen1, blueAlpha1));
        }
    }
    // This is the first column not converted: from 0 with a width of 40 it is 32.
    return column;
}

#if defined(__x86_64__)

// Lets single functions use AVX2 while the rest is built for the basic instruction set. Such a
// function may run only after hasAvx2() has said yes.
#define VIDEO_AVX2 __attribute__((target("avx2")))

// Splits the multiplication as convertBlocks() does. Unpacking works inside each 128-bit half, so
// low receives words 0-3 and 8-11, and high words 4-7 and 12-15.
VIDEO_AVX2 void lumaTermsAvx2(__m256i words, __m256i factors, __m256i& low, __m256i& high) {
    const __m256i shifted = _mm256_slli_epi16(words, 6);
    low = _mm256_madd_epi16(_mm256_unpacklo_epi16(shifted, words), factors);
    high = _mm256_madd_epi16(_mm256_unpackhi_epi16(shifted, words), factors);
}

// Transposes each 128-bit half by itself. Given samples 0-3 in the low halves and 8-11 in the high
// ones, the results line up with the word order that lumaTermsAvx2() produces.
VIDEO_AVX2 void transposeAvx2(const __m256i* terms, __m256i& red, __m256i& green, __m256i& mark, __m256i& blue) {
    const __m256i redGreen01 = _mm256_unpacklo_epi32(terms[0], terms[1]);
    const __m256i redGreen23 = _mm256_unpacklo_epi32(terms[2], terms[3]);
    const __m256i markBlue01 = _mm256_unpackhi_epi32(terms[0], terms[1]);
    const __m256i markBlue23 = _mm256_unpackhi_epi32(terms[2], terms[3]);
    red = _mm256_unpacklo_epi64(redGreen01, redGreen23);
    green = _mm256_unpackhi_epi64(redGreen01, redGreen23);
    mark = _mm256_unpacklo_epi64(markBlue01, markBlue23);
    blue = _mm256_unpackhi_epi64(markBlue01, markBlue23);
}

// One channel's bytes, clamped to 0..255, in column order within each half: the even pixels'
// words and the odd pixels' are packed side by side, and the byte shuffle interleaves them.
VIDEO_AVX2 __m256i channelBytesAvx2(const __m256i* luma, __m256i low, __m256i high, __m256i columnOrder) {
    // luma holds the even pixels' low and high terms, then the odd pixels'; both kinds are added
    // to the same chroma terms.
    const __m256i even = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(luma[0], low), kFractionBits),
                                            _mm256_srai_epi32(_mm256_add_epi32(luma[1], high), kFractionBits));
    const __m256i odd = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(luma[2], low), kFractionBits),
                                           _mm256_srai_epi32(_mm256_add_epi32(luma[3], high), kFractionBits));
    return _mm256_shuffle_epi8(_mm256_packus_epi16(even, odd), columnOrder);
}

// The same as convertBlocks with 32 columns at a time: each 128-bit half of the registers does
// what convertBlocks does for sixteen columns, the low half for the first sixteen. A block whose
// samples include exceptions is patched at once.
VIDEO_AVX2 int32_t convertBlocksAvx2(const VideoColourTables& tables, const RowGroup& group, uint8_t alpha) {
    // Always starts at column 0 and leaves fewer than 32 columns to the narrower code.
    constexpr int32_t kBlock = 32;
    const __m256i lumaFactors = _mm256_set1_epi32(static_cast<int32_t>(
            static_cast<uint32_t>(tables.lumaStep >> 6) | static_cast<uint32_t>(tables.lumaStep & 63) << 16));
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i alphaBytes = _mm256_set1_epi8(static_cast<char>(alpha));
    const __m256i exceptionBits = _mm256_set1_epi32(static_cast<int32_t>(VideoColourTables::kExceptionBits));
    // Even pixels 0, 2, .. 14 then odd pixels 1, 3, .. 15 to columns 0 .. 15, in each half.
    const __m256i columnOrder = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8, 1, 9, 2,
                                                 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
    // Seen as plain 16-byte vectors, the tables can be indexed directly by a chroma byte, one
    // entry per vector.
    const auto* const crTerms = reinterpret_cast<const __m128i*>(tables.crTerms.data());
    const auto* const cbTerms = reinterpret_cast<const __m128i*>(tables.cbTerms.data());

    int32_t column = 0;
    for (; column + kBlock <= group.width; column += kBlock) {
        const uint8_t* const cr = group.cr + (column >> 1);
        const uint8_t* const cb = group.cb + (column >> 1);
        __m256i terms[8];
        for (size_t i = 0; i < 8; ++i) {
            const __m128i low = _mm_add_epi32(_mm_load_si128(crTerms + cr[i]), _mm_load_si128(cbTerms + cb[i]));
            const __m128i high =
                    _mm_add_epi32(_mm_load_si128(crTerms + cr[i + 8]), _mm_load_si128(cbTerms + cb[i + 8]));
            // Sample i goes into the low half and sample i + 8 into the high half, so the halves
            // cover columns 0-15 and 16-31 of the block.
            terms[i] = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
        }
        __m256i red[2], green[2], mark[2], blue[2];
        transposeAvx2(terms, red[0], green[0], mark[0], blue[0]);
        transposeAvx2(terms + 4, red[1], green[1], mark[1], blue[1]);

        for (int32_t row = 0; row < group.rows; ++row) {
            const __m256i luma = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group.luma[row] + column));
            // Even pixels' luma terms (first and second eight), then the odd pixels'.
            __m256i lumaTerms[4];
            // Luma is split into even and odd columns exactly as in the sixteen-column code.
            lumaTermsAvx2(_mm256_and_si256(luma, lowBytes), lumaFactors, lumaTerms[0], lumaTerms[1]);
            lumaTermsAvx2(_mm256_srli_epi16(luma, 8), lumaFactors, lumaTerms[2], lumaTerms[3]);
            const __m256i reds = channelBytesAvx2(lumaTerms, red[0], red[1], columnOrder);
            const __m256i greens = channelBytesAvx2(lumaTerms, green[0], green[1], columnOrder);
            const __m256i blues = channelBytesAvx2(lumaTerms, blue[0], blue[1], columnOrder);
            // Words R | G << 8 and B | A << 8 of columns 0-7 and 8-15 of each half, then pixel words.
            const __m256i redGreen0 = _mm256_unpacklo_epi8(reds, greens);
            const __m256i redGreen1 = _mm256_unpackhi_epi8(reds, greens);
            const __m256i blueAlpha0 = _mm256_unpacklo_epi8(blues, alphaBytes);
            const __m256i blueAlpha1 = _mm256_unpackhi_epi8(blues, alphaBytes);
            // Each register holds four pixels of the first sixteen columns and four of the next.
            const __m256i pixels0 = _mm256_unpacklo_epi16(redGreen0, blueAlpha0);
            // pixels0 holds columns 0-3 and 16-19, pixels1 columns 4-7 and 20-23; the other two
            // continue in the same way.
            const __m256i pixels1 = _mm256_unpackhi_epi16(redGreen0, blueAlpha0);
            const __m256i pixels2 = _mm256_unpacklo_epi16(redGreen1, blueAlpha1);
            const __m256i pixels3 = _mm256_unpackhi_epi16(redGreen1, blueAlpha1);
            __m256i* const out = reinterpret_cast<__m256i*>(group.out[row] + column);
            // 0x20 joins the low halves of two registers and 0x31 the high ones. The four stores
            // therefore write columns 0-7, 8-15, 16-23 and 24-31; storing the registers as they
            // are would mix the two sixteens.
            _mm256_storeu_si256(out, _mm256_permute2x128_si256(pixels0, pixels1, 0x20));
            _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(pixels2, pixels3, 0x20));
            _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(pixels0, pixels1, 0x31));
            _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(pixels2, pixels3, 0x31));
        }
        // The marks are not handed back to the caller, so this is where the block's exceptions
        // must be dealt with. The test returns nonzero when no exception bit is set.
        if (!_mm256_testz_si256(_mm256_or_si256(mark[0], mark[1]), exceptionBits)) {
            patchExceptions(tables, group, column, column + kBlock);
        }
    }
    return column;
}

#undef VIDEO_AVX2

// Shared by all conversions. Being atomic, it can be changed while another thread converts; no
// other data depends on it, so relaxed reads are enough.
std::atomic<bool> wideBlocksAllowed{true};

bool hasAvx2() {
    // Asked again for each row group, so a change of the switch takes effect from the next group
    // on.
    return platform::cpuHasAvx2() && wideBlocksAllowed.load(std::memory_order_relaxed);
}

#endif

#endif

// Each stage begins at the column where the one before it stopped. With a width of 120 and halved
// chroma, the 32-column blocks reach 96, the 16-column blocks 112, and the last 8 columns are done
// singly.
void convertGroup(const VideoColourTables& tables, const RowGroup& group, uint8_t alpha) {
    const uint32_t alphaBits = static_cast<uint32_t>(alpha) << 24;
    int32_t done = 0;
    uint32_t marks = 0;
#if defined(__SSE2__)
    // The block code takes eight chroma samples for sixteen columns, which fits only chroma planes
    // of half the width; other layouts go wholly through convertColumns().
    if (group.shiftX == 1) {
        __m128i blockMarks = _mm_setzero_si128();
#if defined(__x86_64__)
        if (hasAvx2()) {
            done = convertBlocksAvx2(tables, group, alpha);
        }
#endif
        done = convertBlocks(tables, group, done, alpha, blockMarks);
        // The aligned store below needs this alignment. The four lanes are then merged, since it
        // only matters whether some sample was marked.
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), blockMarks);
        marks = lanes[0] | lanes[1] | lanes[2] | lanes[3];
    }
#endif
    marks |= convertColumns(tables, group, done, alphaBits);
    if ((marks & VideoColourTables::kExceptionBits) != 0) {
        // Covers the full width, including columns the 32-column code has already patched; those
        // only receive the same bytes again.
        patchExceptions(tables, group, 0, group.width);
    }
}

// Walks the picture's rows in groups that share a chroma row.
template <typename GroupFunction>
void walkGroups(const VideoPicture& picture, uint32_t* pixels, GroupFunction&& convert) {
    const VideoPlane& luma = picture.planes[0];
    const VideoPlane& cb = picture.planes[1];
    const VideoPlane& cr = picture.planes[2];
    // The shifts are taken from the Cb plane and applied to Cr too, so both planes need the same
    // size.
    const int32_t shiftY = subsampling(luma.height, cb.height);
    // The picture's offset inside the frame is given in luma pixels and has to be scaled down for
    // the chroma planes.
    const int32_t chromaX = picture.x >> subsampling(luma.width, cb.width);
    const int32_t chromaY = picture.y >> shiftY;
    const int32_t rowsPerGroup = 1 << shiftY;
    for (int32_t row = 0; row < picture.height; row += rowsPerGroup) {
        RowGroup group;
        // With halved chroma rows and a height of 5 the groups have 2, 2 and 1 rows, so nothing is
        // written below the picture.
        group.rows = std::min(rowsPerGroup, picture.height - row);
        for (int32_t k = 0; k < group.rows; ++k) {
            // Widened before the multiplication, so that a large plane's offset is not computed in
            // 32 bits.
            group.luma[k] = luma.data + static_cast<ptrdiff_t>(picture.y + row + k) * luma.stride + picture.x;
            // Output rows follow one another without padding, so the buffer needs width times
            // height pixels.
            group.out[k] = pixels + static_cast<ptrdiff_t>(row + k) * picture.width;
        }
        // With a shift of 1, picture rows 4 and 5 both use the third chroma row from the picture's
        // start.
        const int32_t chromaRow = chromaY + (row >> shiftY);
        group.cb = cb.data + static_cast<ptrdiff_t>(chromaRow) * cb.stride + chromaX;
        group.cr = cr.data + static_cast<ptrdiff_t>(chromaRow) * cr.stride + chromaX;
        group.width = picture.width;
        group.shiftX = subsampling(luma.width, cb.width);
        convert(group);
    }
}

}  // namespace

// Writes the given alpha into every pixel. KVideo::showFrame() merges a companion's alpha with OR,
// which gives the right value only where the alpha byte is still 0.
void convertFrame(const VideoPicture& picture, uint32_t* pixels, uint8_t alpha) {
    const VideoColourTables& tables = VideoColourTables::get();
    walkGroups(picture, pixels, [&tables, alpha](const RowGroup& group) { convertGroup(tables, group, alpha); });
}

// Computes just the red channel, for which Cb is not needed, and looks up the finished pixel by
// it. No exceptions are patched, because they concern green alone.
void convertAlpha(const VideoPicture& picture, uint32_t* pixels, const std::array<uint32_t, 256>& alphaTable) {
    const VideoColourTables& tables = VideoColourTables::get();
    walkGroups(picture, pixels, [&tables, &alphaTable](const RowGroup& group) {
        for (int32_t column = 0; column < group.width; ++column) {
            // Taken once per column, since all rows of the group share the chroma sample.
            const int32_t red = tables.crTerms[group.cr[column >> group.shiftX]].red;
            for (int32_t row = 0; row < group.rows; ++row) {
                // channel() clamps to 0..255, so the index always lies inside the table.
                group.out[row][column] = alphaTable[channel(tables.lumaStep * group.luma[row][column] + red)];
            }
        }
    });
}

// Returns the previous setting, so that a caller can put it back afterwards. In builds without the
// 32-column code there is nothing to switch and the result is false.
bool allowWideBlocks(bool allowed) {
#if defined(__SSE2__) && defined(__x86_64__)
    return wideBlocksAllowed.exchange(allowed);
#else
    static_cast<void>(allowed);
    return false;
#endif
}

std::array<uint32_t, 256> buildAlphaTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        // The colour parts are 0, so that merging such a pixel into a colour picture with OR adds
        // alpha and leaves the colours as they were.
        table[i] = packPixel(0, 0, 0, i);
    }
    return table;
}

}  // namespace video

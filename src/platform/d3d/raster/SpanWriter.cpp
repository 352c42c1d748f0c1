/*
 * Writes a row of 32-bit colours into a render target, blending with what is there when asked. A
 * call to configure has to come first: it sorts the target format and blend factors into a kind
 * once, and write then runs the loop for that kind, be it a copy, one of two integer fast paths or
 * a general form per channel. Rows with a mask, and formats other than the two 32-bit ones, go
 * pixel by pixel through packPixel. For a target without alpha, readAlpha makes its alpha read as
 * 255, and keepMask clears the unused byte of x8r8g8b8 on writing.
 */
#include "platform/d3d/raster/SpanWriter.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/d3d/PixelFormat.h"
#include "platform/system/CpuFeatures.h"

namespace platform::d3d {

namespace {

uint32_t channelOf(uint32_t color, uint32_t channel) {
    return (color >> (channel * 8)) & 0xFF;
}

// round(x / 255) for each of the two 16-bit lanes of x, each lane at most 255 * 255.
uint32_t divide255Lanes(uint32_t lanes) {
    // A lane peaks at 65025 + 128 + 254 = 65407, so it never carries into its neighbour. For 25600
    // (200 * 128) the steps give 25728, then 25828, and the shift by 8 leaves 100.
    lanes += 0x00800080u;
    return ((lanes + ((lanes >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The weights alpha and 255 - alpha add up to 255, so a lane stays within the limit of
// divide255Lanes. Two channels share each multiplication; alpha and green are shifted down into
// the lanes and back. Alpha is blended like the colours. With alpha 128, 200 over 100 gives (25600
// + 12700) / 255, rounded to 150.
uint32_t alphaBlend(uint32_t source, uint32_t destination) {
    const uint32_t alpha = source >> 24;
    const uint32_t inverse = 255 - alpha;
    const uint32_t redBlue = divide255Lanes((source & 0x00FF00FFu) * alpha + (destination & 0x00FF00FFu) * inverse);
    const uint32_t alphaGreen =
            divide255Lanes(((source >> 8) & 0x00FF00FFu) * alpha + ((destination >> 8) & 0x00FF00FFu) * inverse);
    return redBlue | (alphaGreen << 8);
}

uint32_t addSaturated(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= (sum > 255 ? 255 : sum) << shift;
    }
    return out;
}

// The source is scaled by its own alpha and added to the destination at full weight. Rounding the
// scaled part alone still gives blendPixel's result for these factors, since destination * 255 /
// 255 leaves no remainder.
uint32_t additive(uint32_t source, uint32_t destination) {
    const uint32_t alpha = source >> 24;
    const uint32_t redBlue = divide255Lanes((source & 0x00FF00FFu) * alpha);
    const uint32_t alphaGreen = divide255Lanes(((source >> 8) & 0x00FF00FFu) * alpha);
    return addSaturated(redBlue | (alphaGreen << 8), destination);
}

#if defined(__SSE2__) && defined(__x86_64__)

// Lets the functions marked with it use AVX2 whatever the rest of the file is built for; they may
// run only once cpuHasAvx2 has said yes.
#define SPAN_AVX2 __attribute__((target("avx2")))

SPAN_AVX2 __m256i blendHalfAvx2(__m256i source, __m256i destination) {
    const __m256i full = _mm256_set1_epi16(255);
    // The selector 0xFF picks lane 3 of each group of four, which spreads a pixel's alpha over all
    // its channels.
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xFF), 0xFF);
    __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(source, alpha),
                                   _mm256_mullo_epi16(destination, _mm256_sub_epi16(full, alpha)));
    sum = _mm256_add_epi16(sum, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_srli_epi16(sum, 8)), 8);
}

// Eight pixels at a time, the arithmetic of the four-pixel blocks below; returns the pixels done.
SPAN_AVX2 int32_t alphaBlendRowAvx2(const uint32_t* colors, int32_t count, uint32_t* out, uint32_t keepMask,
                                    uint32_t readAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep = _mm256_set1_epi32(static_cast<int32_t>(keepMask));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(readAlpha));
    const __m256i full = _mm256_set1_epi32(255);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colors + i));
        const __m256i alphas = _mm256_srli_epi32(source, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, zero)) == -1) {
            continue;  // all eight transparent
        }
        auto* const target = reinterpret_cast<__m256i*>(out + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, full)) == -1) {
            _mm256_storeu_si256(target, _mm256_and_si256(source, keep));
            continue;
        }
        const __m256i destination = _mm256_or_si256(_mm256_loadu_si256(target), opaque);
        // Unpacking and packing both work inside each 128-bit half: low takes pixels 0, 1, 4 and
        // 5, high takes 2, 3, 6 and 7, and the pack puts them back in order. Pixels with alpha 0
        // or 255 in a mixed block need no case of their own, as the arithmetic returns the
        // destination or the source.
        const __m256i low = blendHalfAvx2(_mm256_unpacklo_epi8(source, zero), _mm256_unpacklo_epi8(destination, zero));
        const __m256i high = blendHalfAvx2(_mm256_unpackhi_epi8(source, zero), _mm256_unpackhi_epi8(destination, zero));
        _mm256_storeu_si256(target, _mm256_and_si256(_mm256_packus_epi16(low, high), keep));
    }
    return i;
}

#undef SPAN_AVX2

#endif

void alphaBlendRow(const uint32_t* colors, int32_t count, uint32_t* out, uint32_t keepMask, uint32_t readAlpha) {
    int32_t i = 0;
#if defined(__SSE2__)
#if defined(__x86_64__)
    // Each stage carries on from the i where the one before stopped: with AVX2, 15 pixels go as 8,
    // then 4, then 3 in the scalar loop.
    if (cpuHasAvx2()) {
        i = alphaBlendRowAvx2(colors, count, out, keepMask, readAlpha);
    }
#endif
    // Four pixels at a time, each channel in a 16-bit lane: the same arithmetic as alphaBlend.
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i keep = _mm_set1_epi32(static_cast<int32_t>(keepMask));
    const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(readAlpha));
    const auto blendHalf = [&](__m128i source, __m128i destination) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
        __m128i sum =
                _mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(destination, _mm_sub_epi16(full, alpha)));
        sum = _mm_add_epi16(sum, half);
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + i));
        const int alphaBits = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(source, 24), zero));
        if (alphaBits == 0xFFFF) {
            continue;  // all four transparent
        }
        __m128i* const target = reinterpret_cast<__m128i*>(out + i);
        const __m128i opaqueBits = _mm_cmpeq_epi32(_mm_srli_epi32(source, 24), _mm_set1_epi32(255));
        if (_mm_movemask_epi8(opaqueBits) == 0xFFFF) {
            _mm_storeu_si128(target, _mm_and_si128(source, keep));
            continue;
        }
        const __m128i destination = _mm_or_si128(_mm_loadu_si128(target), opaque);
        const __m128i low = blendHalf(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(destination, zero));
        const __m128i high = blendHalf(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(destination, zero));
        _mm_storeu_si128(target, _mm_and_si128(_mm_packus_epi16(low, high), keep));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t source = colors[i];
        const uint32_t alpha = source >> 24;
        // Alpha 0 leaves every channel (alpha too) as it was.
        if (alpha == 255) {
            out[i] = source & keepMask;
        } else if (alpha != 0) {
            out[i] = alphaBlend(source, out[i] | readAlpha) & keepMask;
        }
    }
}

}  // namespace

// Gives a weight from 0 to 255, where 255 stands for 1; a factor not listed weighs nothing, like
// zero.
uint32_t blendFactor(Blend factor, uint32_t channel, uint32_t source, uint32_t destination) {
    const uint32_t sourceAlpha = source >> 24;
    const uint32_t destinationAlpha = destination >> 24;
    switch (factor) {
        case Blend::zero:
            return 0;
        case Blend::one:
            return 255;
        case Blend::srcColor:
            return channelOf(source, channel);
        case Blend::invSrcColor:
            return 255 - channelOf(source, channel);
        case Blend::srcAlpha:
            return sourceAlpha;
        case Blend::invSrcAlpha:
            return 255 - sourceAlpha;
        case Blend::destAlpha:
            return destinationAlpha;
        case Blend::invDestAlpha:
            return 255 - destinationAlpha;
        case Blend::destColor:
            return channelOf(destination, channel);
        case Blend::invDestColor:
            return 255 - channelOf(destination, channel);
        case Blend::srcAlphaSat:
            if (channel == 3) {
                return 255;
            }
            // The smaller of the source alpha and the room left in the destination's: alphas 200
            // and 100 give min(200, 155) = 155.
            return sourceAlpha < 255 - destinationAlpha ? sourceAlpha : 255 - destinationAlpha;
        default:
            return 0;
    }
}

uint32_t blendPixel(Blend sourceFactor, Blend destinationFactor, uint32_t source, uint32_t destination) {
    uint32_t out = 0;
    for (uint32_t channel = 0; channel < 4; ++channel) {
        const uint32_t sum =
                channelOf(source, channel) * blendFactor(sourceFactor, channel, source, destination) +
                channelOf(destination, channel) * blendFactor(destinationFactor, channel, source, destination);
        // Adding 127 rounds to the nearest value, with no ties because 255 is odd. Two full
        // weights can pass the range: 200 and 100, both with factor one, give 300, held at 255.
        const uint32_t value = (sum + 127) / 255;
        out |= (value > 255 ? 255 : value) << (channel * 8);
    }
    return out;
}

void SpanWriter::configure(Format target, bool blend, Blend source, Blend destination) {
    format = target;
    const PixelFormatInfo* const info = findPixelFormat(target);
    bytes = info != nullptr ? info->bytesPerPixel : 0;
    blending = blend;
    sourceFactor = source;
    destinationFactor = destination;
    keepMask = target == Format::x8r8g8b8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    // Without an alpha channel, or with a format that is not found, the destination counts as
    // opaque for the factors that read its alpha.
    readAlpha = info != nullptr && info->hasAlpha ? 0 : 0xFF000000u;
    if (target != Format::a8r8g8b8 && target != Format::x8r8g8b8) {
        kind = Kind::generalAnyFormat;
    } else if (!blend || (source == Blend::one && destination == Blend::zero)) {
        // Factors one and zero reproduce the source exactly, so they share the copy and the target
        // is not read.
        kind = Kind::copy32;
    } else if (source == Blend::srcAlpha && destination == Blend::invSrcAlpha) {
        kind = Kind::alphaBlend32;
    } else if (source == Blend::srcAlpha && destination == Blend::one) {
        kind = Kind::additive32;
    } else {
        kind = Kind::general32;
    }
}

void SpanWriter::write(const uint32_t* colors, const uint8_t* mask, int32_t count, uint8_t* row) const {
    // The loops further down write without asking per pixel, so only rows with no mask reach them;
    // a null mask means that every pixel is written.
    if (kind == Kind::generalAnyFormat || mask != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            if (mask != nullptr && mask[i] == 0) {
                continue;
            }
            uint8_t* const pixel = row + i * bytes;
            uint32_t color = colors[i];
            if (blending) {
                color = blendPixel(sourceFactor, destinationFactor, color, unpackPixel(format, pixel) | readAlpha);
            }
            packPixel(format, color, pixel);
        }
        return;
    }
    auto* const out = reinterpret_cast<uint32_t*>(row);
    switch (kind) {
        case Kind::copy32:
            if (keepMask == 0xFFFFFFFFu) {
                std::memcpy(out, colors, static_cast<size_t>(count) * 4);
            } else {
                for (int32_t i = 0; i < count; ++i) {
                    out[i] = colors[i] & keepMask;
                }
            }
            break;
        case Kind::alphaBlend32:
            alphaBlendRow(colors, count, out, keepMask, readAlpha);
            break;
        case Kind::additive32:
            for (int32_t i = 0; i < count; ++i) {
                // Alpha 0 adds nothing, so the pixel is left alone.
                if ((colors[i] >> 24) != 0) {
                    out[i] = additive(colors[i], out[i] | readAlpha) & keepMask;
                }
            }
            break;
        case Kind::general32:
        default:
            for (int32_t i = 0; i < count; ++i) {
                // Alpha 0 gets no shortcut here: with a source factor of one, for example, a
                // transparent colour still adds to the target.
                out[i] = blendPixel(sourceFactor, destinationFactor, colors[i], out[i] | readAlpha) & keepMask;
            }
            break;
    }
}

// Neither the kind, the blend factors nor a mask is consulted, so the target must be one of the
// 32-bit formats and the texels must be meant to replace what is there. The bits of alphaOr are
// set in each texel: 0xFF000000 turns 0x00123456 into 0xFF123456, of which an x8r8g8b8 target
// keeps 0x00123456.
void SpanWriter::copyTexels(const uint32_t* texels, uint32_t alphaOr, int32_t count, uint8_t* row) const {
    auto* const out = reinterpret_cast<uint32_t*>(row);
    if ((alphaOr & keepMask) == 0 && keepMask == 0xFFFFFFFFu) {
        std::memcpy(out, texels, static_cast<size_t>(count) * 4);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        out[i] = (texels[i] | alphaOr) & keepMask;
    }
}

}  // namespace platform::d3d

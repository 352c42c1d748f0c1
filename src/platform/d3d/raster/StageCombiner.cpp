/*
 * Works out the colour of a row of pixels from the vertex colour and up to one texel per texture
 * stage. configure reads the device state once into a stage table and decides whether the whole
 * cascade comes down to one multiplication or one texel copy. combine and combineFlat then use
 * that decision to choose between short loops and a general loop that runs every active stage on
 * every pixel. The table, activeStages and modulateOnly belong together, so configure has to run
 * again when the stage states change.
 */
#include "platform/d3d/raster/StageCombiner.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::d3d {

namespace {

// An argument that is neither diffuse nor texture falls back to the result so far, so an unknown
// value from the device state still gives a defined colour.
uint32_t pick(TextureArg arg, uint32_t diffuse, uint32_t current, uint32_t texel) {
    switch (arg) {
        case TextureArg::diffuse:
            return diffuse;
        case TextureArg::texture:
            return texel;
        case TextureArg::current:
        default:
            return current;
    }
}

// Works on whole 32-bit colours, although combine keeps only the colour bits of one call and only
// the alpha bits of the other. Disable and unknown operations return current, which is how a stage
// with its alpha disabled passes the earlier alpha through.
uint32_t operate(TextureOp op, uint32_t first, uint32_t second, uint32_t current) {
    switch (op) {
        case TextureOp::selectArg1:
            return first;
        case TextureOp::selectArg2:
            return second;
        case TextureOp::modulate:
            return modulateColor(first, second);
        case TextureOp::disable:
        default:
            return current;
    }
}

// An argument counts only when its operation uses it: selectArg2 ignores the first and selectArg1
// the second. The colour operation needs no test for disable, because readsTexture asks only about
// active stages, and configure ends the cascade at a disabled one.
bool reads(const StageCombiner::Stage& stage, TextureArg arg) {
    const bool color = (stage.colorOp != TextureOp::selectArg2 && stage.colorArg1 == arg) ||
                       (stage.colorOp != TextureOp::selectArg1 && stage.colorArg2 == arg);
    const bool alpha = stage.alphaOp != TextureOp::disable &&
                       ((stage.alphaOp != TextureOp::selectArg2 && stage.alphaArg1 == arg) ||
                        (stage.alphaOp != TextureOp::selectArg1 && stage.alphaArg2 == arg));
    return color || alpha;
}

// Texture times texture is left out, since that squares the texel and ignores the vertex colour.
// The other argument may be diffuse or current, which is the same thing in stage 0 but not in a
// later stage.
bool isTextureTimesCurrent(TextureOp op, TextureArg first, TextureArg second) {
    const bool colorArgs = (first == TextureArg::texture && second != TextureArg::texture) ||
                           (second == TextureArg::texture && first != TextureArg::texture);
    return (op == TextureOp::modulate && colorArgs) || (op == TextureOp::selectArg1 && first == TextureArg::texture) ||
           (op == TextureOp::selectArg2 && second == TextureArg::texture);
}

// Each texel times the colour, channel by channel (modulateColor), four at a time where SSE2 is:
// the same rounding in 16-bit lanes, whose sums stay below 65536.
void modulateRow(const uint32_t* texels, uint32_t color, int32_t count, uint32_t* out) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Widens the colour's four channels to 16 bits, twice over, so one register multiplies two
    // texels.
    const __m128i factor = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(color)), zero);
    const __m128i half = _mm_set1_epi16(128);
    const auto times = [&](__m128i channels) {
        // The largest product is 255 * 255 + 128 = 65153, and adding its own high byte (254) gives
        // 65407, so the unsigned lanes do not overflow and the low half from mullo is the whole
        // product.
        const __m128i product = _mm_add_epi16(_mm_mullo_epi16(channels, factor), half);
        return _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i texel = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        const __m128i low = times(_mm_unpacklo_epi8(texel, zero));
        const __m128i high = times(_mm_unpackhi_epi8(texel, zero));
        // Lanes hold at most 255 here, so the saturating pack changes nothing; it only narrows
        // them back to bytes in texel order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    // Takes the last one to three pixels, or the whole row without SSE2. Both loops must round
    // alike, or a pixel's colour would depend on its place in the row.
    for (; i < count; ++i) {
        out[i] = modulateColor(texels[i], color);
    }
}

}  // namespace

// White is neutral: for 255 and 200, 51000 + 128 = 51128, plus 199 is 51327, and shifting by 8
// gives 200. The shortcuts for a missing texture in combine rely on this.
uint32_t modulateColor(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        out |= multiply8((a >> shift) & 0xFF, (b >> shift) & 0xFF) << shift;
    }
    return out;
}

void StageCombiner::configure(const DeviceState& state) {
    activeStages = 0;
    for (uint32_t i = 0; i < kTextureStages; ++i) {
        const TextureStageStates& from = state.stages[i];
        Stage& stage = stages[i];
        stage.colorOp = static_cast<TextureOp>(from.get(TextureStageState::colorOp));
        stage.colorArg1 = static_cast<TextureArg>(from.get(TextureStageState::colorArg1));
        stage.colorArg2 = static_cast<TextureArg>(from.get(TextureStageState::colorArg2));
        stage.alphaOp = static_cast<TextureOp>(from.get(TextureStageState::alphaOp));
        stage.alphaArg1 = static_cast<TextureArg>(from.get(TextureStageState::alphaArg1));
        stage.alphaArg2 = static_cast<TextureArg>(from.get(TextureStageState::alphaArg2));
        // Stages after this one keep whatever an earlier configure left in them, so they must not
        // be read without checking activeStages first.
        if (stage.colorOp == TextureOp::disable) {
            break;
        }
        activeStages = static_cast<int32_t>(i) + 1;
    }
    // Stage 0's "current" and "diffuse" are both the vertex colour.
    const Stage& first = stages[0];
    // The short loops treat all four channels alike, so colour and alpha must both multiply or
    // both take the texel. Multiplied colour with the texel's own alpha, for example, goes through
    // the general loop.
    modulateOnly = activeStages == 1 && isTextureTimesCurrent(first.colorOp, first.colorArg1, first.colorArg2) &&
                   isTextureTimesCurrent(first.alphaOp, first.alphaArg1, first.alphaArg2) &&
                   (first.colorOp == TextureOp::modulate) == (first.alphaOp == TextureOp::modulate);
}

void StageCombiner::combineFlat(uint32_t diffuse, const uint32_t* texels, int32_t count, uint32_t* out) const {
    if (modulateOnly && texels != nullptr && stages[0].colorOp == TextureOp::modulate) {
        modulateRow(texels, diffuse, count, out);
        return;
    }
    // The output row doubles as the diffuse row. This works because combine reads diffuse[i]
    // before it writes out[i] and does not return to earlier pixels.
    std::fill_n(out, count, diffuse);
    combine(out, {texels, nullptr}, count, out);
}

// False is the cautious answer: a single stage whose alpha operation is disable also keeps a zero
// alpha, yet is not reported here.
bool StageCombiner::keepsZeroAlpha() const {
    return activeStages == 0 || (modulateOnly && stages[0].alphaOp == TextureOp::modulate);
}

bool StageCombiner::readsTexture(int32_t stage) const {
    // The range test comes first, as it keeps stale or nonexistent stages from being looked up.
    return stage < activeStages && reads(stages[static_cast<size_t>(stage)], TextureArg::texture);
}

void StageCombiner::combine(const uint32_t* diffuse, const std::array<const uint32_t*, kTextureStages>& texels,
                            int32_t count, uint32_t* out) const {
    if (activeStages == 0) {
        for (int32_t i = 0; i < count; ++i) {
            out[i] = diffuse[i];
        }
        return;
    }
    if (modulateOnly) {
        const uint32_t* const texel = texels[0];
        if (texel == nullptr) {
            // No texture reads as white: white times the colour is the colour.
            const bool modulate = stages[0].colorOp == TextureOp::modulate;
            for (int32_t i = 0; i < count; ++i) {
                // Selecting a missing texture gives opaque white, whatever the diffuse colour.
                out[i] = modulate ? diffuse[i] : 0xFFFFFFFFu;
            }
            return;
        }
        if (stages[0].colorOp == TextureOp::modulate) {
            for (int32_t i = 0; i < count; ++i) {
                out[i] = modulateColor(texel[i], diffuse[i]);
            }
        } else {
            for (int32_t i = 0; i < count; ++i) {
                out[i] = texel[i];
            }
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        uint32_t current = diffuse[i];
        for (int32_t s = 0; s < activeStages; ++s) {
            const Stage& stage = stages[static_cast<size_t>(s)];
            const uint32_t texel =
                    texels[static_cast<size_t>(s)] != nullptr ? texels[static_cast<size_t>(s)][i] : 0xFFFFFFFFu;
            // Colour and alpha are both computed from the current of the stage before; it is
            // replaced only after both are known, so neither sees the other's new result.
            const uint32_t color = operate(stage.colorOp, pick(stage.colorArg1, diffuse[i], current, texel),
                                           pick(stage.colorArg2, diffuse[i], current, texel), current);
            const uint32_t alpha = operate(stage.alphaOp, pick(stage.alphaArg1, diffuse[i], current, texel),
                                           pick(stage.alphaArg2, diffuse[i], current, texel), current);
            // Joins the two results: bits 0 to 23 from the colour operation, bits 24 to 31 from
            // the alpha operation.
            current = (color & 0x00FFFFFFu) | (alpha & 0xFF000000u);
        }
        out[i] = current;
    }
}

}  // namespace platform::d3d

#pragma once

#include <cstdint>
#include <optional>

// The blend factors a picture draws with. The values are the codes of KGraphic::setBlendFactors,
// the same for both arguments; each back end turns them into its device's factors.
enum class KBlendFactor : int32_t {
    zero = 0,
    one = 1,
    destinationColor = 2,
    oneMinusDestinationColor = 3,
    sourceAlpha = 4,
    oneMinusSourceAlpha = 5,
    destinationAlpha = 6,
    oneMinusDestinationAlpha = 7,
    sourceAlphaSaturate = 8,
    sourceColor = 9,
    oneMinusSourceColor = 10,
};

struct KBlendFactors {
    KBlendFactor source = KBlendFactor::sourceAlpha;  // a new picture blends normally
    KBlendFactor destination = KBlendFactor::oneMinusSourceAlpha;

    bool operator==(const KBlendFactors&) const = default;
};

// The presets of KGraphic::setBlendMode.
namespace KBlendMode {
constexpr int32_t additive = 0;           // source alpha, one
constexpr int32_t normal = 1;             // source alpha, one minus source alpha
constexpr int32_t premultiplied = 2;      // one, one minus source alpha
constexpr int32_t erase = 3;              // zero, one minus source alpha: clears where the source is opaque
constexpr int32_t additiveAlternate = 4;  // the same as additive
constexpr int32_t multiply = 5;           // zero, source colour
}  // namespace KBlendMode

// The factors of a preset; none for an unknown mode, which leaves a picture's factors unchanged.
std::optional<KBlendFactors> getBlendModeFactors(int32_t mode);

// The factors of two codes; an unknown code gives source alpha as the source and one as the
// destination.
KBlendFactors getBlendFactorsFromCodes(int32_t source, int32_t destination);

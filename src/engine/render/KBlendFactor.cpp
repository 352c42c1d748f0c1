/*
 * Turns plain integers, either a preset mode or a pair of factor codes, into source and
 * destination blend factors. An unknown mode gives an empty optional, while an unknown code is
 * replaced by a fallback on its own side.
 */
#include "engine/render/KBlendFactor.h"

namespace {

std::optional<KBlendFactor> factorFromCode(int32_t code) {
    // The range test relies on the enumerators running from 0 to 10 without gaps.
    if (code < static_cast<int32_t>(KBlendFactor::zero) ||
        code > static_cast<int32_t>(KBlendFactor::oneMinusSourceColor)) {
        return std::nullopt;
    }
    return static_cast<KBlendFactor>(code);
}

}  // namespace

std::optional<KBlendFactors> getBlendModeFactors(int32_t mode) {
    switch (mode) {
        case KBlendMode::additive:
        case KBlendMode::additiveAlternate:
            return KBlendFactors{KBlendFactor::sourceAlpha, KBlendFactor::one};
        case KBlendMode::normal:
            return KBlendFactors{KBlendFactor::sourceAlpha, KBlendFactor::oneMinusSourceAlpha};
        case KBlendMode::premultiplied:
            return KBlendFactors{KBlendFactor::one, KBlendFactor::oneMinusSourceAlpha};
        case KBlendMode::erase:
            return KBlendFactors{KBlendFactor::zero, KBlendFactor::oneMinusSourceAlpha};
        case KBlendMode::multiply:
            return KBlendFactors{KBlendFactor::zero, KBlendFactor::sourceColor};
        default:
            return std::nullopt;
    }
}

KBlendFactors getBlendFactorsFromCodes(int32_t source, int32_t destination) {
    // Each side falls back separately: (9, 42) gives sourceColor with one.
    return KBlendFactors{factorFromCode(source).value_or(KBlendFactor::sourceAlpha),
                         factorFromCode(destination).value_or(KBlendFactor::one)};
}

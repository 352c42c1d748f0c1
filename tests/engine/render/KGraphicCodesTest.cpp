/*
 * Checks the small translations from numeric codes to render modes: blend presets, blend factor
 * codes, wrap codes, texture filters and the transparent colour key. They are tested as plain
 * calls on values, without a window or a picture. What differs between them is the answer to an
 * unknown code: a blend preset or wrap code yields nullopt, while a blend factor code falls back
 * to a default for its side.
 */
#include <optional>

#include <gtest/gtest.h>

#include "engine/render/KBlendFactor.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KGraphicModes.h"

TEST(KGraphicCodes, BlendPresets) {
    using F = KBlendFactor;
    struct Case {
        int32_t mode;
        std::optional<KBlendFactors> factors;
    };
    // Presets 0 and 4 share one pair of factors, so a mode cannot be recovered from its factors.
    // The last three rows lie just past the end, below zero and far outside, and have no factors.
    const Case cases[] = {
            {0, KBlendFactors{F::sourceAlpha, F::one}},
            {1, KBlendFactors{F::sourceAlpha, F::oneMinusSourceAlpha}},
            {2, KBlendFactors{F::one, F::oneMinusSourceAlpha}},
            {3, KBlendFactors{F::zero, F::oneMinusSourceAlpha}},
            {4, KBlendFactors{F::sourceAlpha, F::one}},
            {5, KBlendFactors{F::zero, F::sourceColor}},
            {6, std::nullopt},
            {-1, std::nullopt},
            {1000, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getBlendModeFactors(c.mode), c.factors) << c.mode;
    }
    EXPECT_EQ(KBlendFactors{}, getBlendModeFactors(KBlendMode::normal)) << "a new picture blends normally";
}

TEST(KGraphicCodes, BlendFactorCodes) {
    using F = KBlendFactor;
    // The position in this array is the code itself: index 1 is one and index 4 is source alpha.
    // Reordering the entries would change the expected mapping.
    const F byCode[] = {F::zero,
                        F::one,
                        F::destinationColor,
                        F::oneMinusDestinationColor,
                        F::sourceAlpha,
                        F::oneMinusSourceAlpha,
                        F::destinationAlpha,
                        F::oneMinusDestinationAlpha,
                        F::sourceAlphaSaturate,
                        F::sourceColor,
                        F::oneMinusSourceColor};
    // Passing the same code twice checks that source and destination read the same table.
    for (int32_t code = 0; code <= 10; ++code) {
        const KBlendFactors factors = getBlendFactorsFromCodes(code, code);
        EXPECT_EQ(factors.source, byCode[code]) << code;
        EXPECT_EQ(factors.destination, byCode[code]) << code;
    }
    // Code 4 is source alpha and code 1 is one, the pair that the additive preset gives.
    EXPECT_EQ(getBlendFactorsFromCodes(4, 1), getBlendModeFactors(KBlendMode::additive));
    // An unknown code gives source alpha as the source and one as the destination.
    for (const int32_t unknown : {-1, 11, 255}) {
        // Each side falls back on its own: the valid 0 beside the unknown code still gives zero.
        // The two defaults differ, so exchanging them would show here.
        EXPECT_EQ(getBlendFactorsFromCodes(unknown, 0), (KBlendFactors{F::sourceAlpha, F::zero})) << unknown;
        EXPECT_EQ(getBlendFactorsFromCodes(0, unknown), (KBlendFactors{F::zero, F::one})) << unknown;
    }
}

TEST(KGraphicCodes, WrapCodes) {
    EXPECT_EQ(getTextureWrapFromCode(0), KTextureWrap::clampToEdge);
    EXPECT_EQ(getTextureWrapFromCode(1), KTextureWrap::repeat);
    EXPECT_EQ(getTextureWrapFromCode(2), KTextureWrap::mirroredRepeat);
    // nullopt lets a caller tell an unknown code from a real wrap mode and leave its current mode
    // unchanged.
    for (const int32_t unknown : {-1, 3, 7}) {
        EXPECT_EQ(getTextureWrapFromCode(unknown), std::nullopt) << unknown << " keeps the mode";
    }
}

// The first argument asks for smoothing and the second says whether mipmaps exist. Magnification
// takes no mipmap argument, since mipmaps hold smaller versions of a texture and serve only when
// it shrinks.
TEST(KGraphicCodes, FiltersFollowMipmaps) {
    EXPECT_EQ(getMinificationFilter(false, false), KTextureFilter::nearest);
    EXPECT_EQ(getMinificationFilter(true, false), KTextureFilter::linear);
    EXPECT_EQ(getMinificationFilter(false, true), KTextureFilter::nearestMipmapNearest);
    EXPECT_EQ(getMinificationFilter(true, true), KTextureFilter::linearMipmapLinear);
    EXPECT_EQ(getMagnificationFilter(false), KTextureFilter::nearest);
    EXPECT_EQ(getMagnificationFilter(true), KTextureFilter::linear);
}

TEST(KGraphicCodes, TransparentKeyPutsTheFirstComponentHighest) {
    EXPECT_EQ(KGraphic::makeTransparentKey(0x12, 0x34, 0x56), 0x123456u);
    EXPECT_EQ(KGraphic::makeTransparentKey(255, 0, 255), 0xFF00FFu);
    // Compared with the low 24 bits of a pixel word whose low byte is red: c1 matches blue.
    const uint32_t bluePixel = 0x80FF0000u;  // A 0x80, B 0xFF, G 0, R 0
    // The mask drops the alpha byte 0x80 and leaves 0xFF0000, which equals the key made from (255,
    // 0, 0).
    EXPECT_EQ(bluePixel & 0xFFFFFFu, KGraphic::makeTransparentKey(255, 0, 0));
    // 0x112 keeps 0x12, -1 keeps 0xFF and 0x100 keeps 0x00, which gives 0x12FF00. Without the cut
    // to one byte, the extra bits would spill into the neighbouring components.
    EXPECT_EQ(KGraphic::makeTransparentKey(0x112, -1, 0x100), 0x12FF00u) << "each component by its low byte";
}

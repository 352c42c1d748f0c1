/*
 * Checks how KGlTexturePlan::make turns a picture's size, an optional slice table and the driver's
 * limits into slices and texture shapes, without needing a window or a context. Sides are rounded
 * up to powers of two, then squared up where unequal sides are not allowed. Input that cannot be
 * planned gives no value, so a plan must be tested before it is read.
 */
#include <gtest/gtest.h>

#include "engine/render/opengl/KGlTexturePlan.h"

namespace {

// The largest texture side passed to make. It limits the rounded side, not the picture's: 4097
// becomes 8192 and is refused.
constexpr int32_t kLargest = 4096;

}  // namespace

TEST(KGlTexturePlan, UnslicedPictures) {
    struct Case {
        int32_t width;
        int32_t height;
        bool nonSquare;
        bool mipmaps;
        KGlTextureShape shape;
    };
    // Unequal sides survive only with nonSquare set and mipmaps off: 300 x 100 then gives 512 x
    // 128, otherwise the larger side is used twice, 512 x 512. A side that is already a power of
    // two stays, so 64 x 65 gives 64 x 128.
    const Case cases[] = {
            {10, 10, false, false, {16, 16, false}},   {10, 10, true, false, {16, 16, false}},
            {300, 100, true, false, {512, 128, true}}, {300, 100, false, false, {512, 512, false}},
            {300, 100, true, true, {512, 512, false}}, {1, 1, true, false, {1, 1, false}},
            {64, 65, true, false, {64, 128, true}},
    };
    for (const Case& c : cases) {
        const std::optional<KGlTexturePlan> plan =
                KGlTexturePlan::make(c.width, c.height, false, nullptr, c.nonSquare, c.mipmaps, kLargest);
        ASSERT_TRUE(plan) << c.width << "x" << c.height;
        EXPECT_EQ(plan->sliceCount, 0);
        EXPECT_EQ(plan->textureCount, 1);
        EXPECT_EQ(plan->textures[0], c.shape) << c.width << "x" << c.height;
    }
}

TEST(KGlTexturePlan, SlicedPictures) {
    const std::optional<KGlTexturePlan> screen = KGlTexturePlan::make(800, 600, true, nullptr, true, false, kLargest);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->sliceCount, 7);
    ASSERT_EQ(screen->textureCount, 2);
    EXPECT_EQ(screen->textures[0], (KGlTextureShape{512, 512, false}));
    EXPECT_EQ(screen->textures[1], (KGlTextureShape{512, 512, false}));
    // The slices end with a terminator that sliceCount leaves out, so entry 7 must be readable
    // after seven slices.
    EXPECT_TRUE(screen->slices[7].isTerminator());

    // Any other size is one slice, in a texture of at least 64.
    const std::optional<KGlTexturePlan> small = KGlTexturePlan::make(10, 20, true, nullptr, true, false, kLargest);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->sliceCount, 1);
    // Plain rounding would give 16 x 32; the minimum lifts both sides to 64.
    EXPECT_EQ(small->textures[0], (KGlTextureShape{64, 64, false}));
    const std::optional<KGlTexturePlan> tall = KGlTexturePlan::make(10, 200, true, nullptr, true, false, kLargest);
    EXPECT_EQ(tall->textures[0], (KGlTextureShape{64, 256, true}));
    EXPECT_EQ(KGlTexturePlan::make(10, 200, true, nullptr, false, false, kLargest)->textures[0],
              (KGlTextureShape{256, 256, false}));

    // A table starting with its terminator leaves the picture unsliced.
    const KTextureSlice empty[] = {{}};
    EXPECT_EQ(KGlTexturePlan::make(10, 20, true, empty, true, false, kLargest)->sliceCount, 0);
    // Textures are counted up to the highest index used; the offsets count into the need.
    const KTextureSlice table[] = {{0, 0, 10, 10, 2, 100, 0}, {}};
    // The slice sits in texture 2 at offset 100, so the width needed is 100 + 10 = 110, rounded to
    // 128, and the height of 10 rises to 64. Textures 0 and 1 count although no slice uses them.
    const std::optional<KGlTexturePlan> offset = KGlTexturePlan::make(10, 10, true, table, true, false, kLargest);
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->textureCount, 3);
    EXPECT_EQ(offset->textures[2], (KGlTextureShape{128, 64, true}));
}

// Tables that point outside the picture or the texture range are refused, as are textures past
// the largest side the driver takes.
TEST(KGlTexturePlan, RefusesWhatCannotBeUploaded) {
    // Each row breaks one rule for a 10 x 10 picture: an edge outside it, texture index 8 or -1, a
    // negative offset, or a bottom above its top. The last needs 5010 texels across, which rounds
    // to 8192 and passes kLargest.
    const KTextureSlice refused[][2] = {
            {{0, 0, 11, 10, 0, 0, 0}, {}},    {{0, 0, 10, 11, 0, 0, 0}, {}},  {{-1, 0, 10, 10, 0, 0, 0}, {}},
            {{0, -1, 10, 10, 0, 0, 0}, {}},   {{0, 0, 10, 10, 8, 0, 0}, {}},  {{0, 0, 10, 10, -1, 0, 0}, {}},
            {{0, 0, 10, 10, 0, -4, 0}, {}},   {{0, 0, 10, 10, 0, 0, -4}, {}}, {{0, 5, 10, 4, 0, 0, 0}, {}},
            {{0, 0, 10, 10, 0, 5000, 0}, {}},
    };
    for (const auto& table : refused) {
        EXPECT_FALSE(KGlTexturePlan::make(10, 10, true, table, true, false, kLargest))
                << table[0].x1 << " " << table[0].y1 << " " << table[0].x2 << " " << table[0].y2 << " "
                << table[0].texture << " " << table[0].offsetX;
    }
    EXPECT_FALSE(KGlTexturePlan::make(4097, 1, false, nullptr, true, false, kLargest));
    // The picture's 3000 exceeds the limit of 2048 given here, and its rounded side would be 4096.
    EXPECT_FALSE(KGlTexturePlan::make(3000, 10, false, nullptr, false, false, 2048));
    EXPECT_FALSE(KGlTexturePlan::make(0, 10, false, nullptr, true, false, kLargest));
    // Zero still gives 1, the smallest power, so a result is never 0.
    EXPECT_EQ(KGlTexturePlan::nextPowerOfTwo(0), 1);
    EXPECT_EQ(KGlTexturePlan::nextPowerOfTwo(513), 1024);
}

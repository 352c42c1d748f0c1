/*
 * Checks the layouts packTextures returns, both against exact positions worked out by hand and
 * against rules that hold for any layout. Each test packs a list of named sizes and then passes
 * the result to expectSound, which checks sheet limits, borders and gaps under the same settings.
 * The cases cover placement order, spilling onto further sheets, independence from input order,
 * and scaling with extreme sizes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/particles/AtlasPacker.h"

using platform::particles::AtlasLayout;
using platform::particles::PackRequest;
using platform::particles::PackSettings;
using platform::particles::packTextures;

namespace {

// Two boxes collide when they come closer than gap on both axes. With a gap of 1, a box at x 1
// that is 32 wide and a box at x 34 are just far enough apart, since 34 < 1 + 32 + 1 is false.
bool overlap(const AtlasLayout::Placement& a, const AtlasLayout::Placement& b, int32_t gap) {
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
           b.y < a.y + a.height + gap;
}

void expectSound(const AtlasLayout& layout, const PackSettings& settings) {
    for (const AtlasLayout::Sheet& sheet : layout.sheets) {
        EXPECT_LE(sheet.width, settings.atlasWidth);
        EXPECT_LE(sheet.height, settings.atlasHeight);
        // A power of two has a single bit set, so clearing its lowest bit leaves nothing: 64 & 63
        // is 0, while 65 & 64 is 64.
        EXPECT_EQ(sheet.width & (sheet.width - 1), 0) << "a power of two";
        EXPECT_EQ(sheet.height & (sheet.height - 1), 0) << "a power of two";
        for (size_t i = 0; i < sheet.placements.size(); ++i) {
            const AtlasLayout::Placement& p = sheet.placements[i];
            // The frame step is also the border kept free on all four sides of a sheet, not just
            // the gap between neighbours.
            EXPECT_GE(p.x, settings.frameStep);
            EXPECT_GE(p.y, settings.frameStep);
            EXPECT_LE(p.x + p.width + settings.frameStep, sheet.width) << p.fileName;
            EXPECT_LE(p.y + p.height + settings.frameStep, sheet.height) << p.fileName;
            // The overlap test is symmetric, so each pair is looked at once.
            for (size_t j = i + 1; j < sheet.placements.size(); ++j) {
                EXPECT_FALSE(overlap(p, sheet.placements[j], settings.frameStep))
                        << p.fileName << " " << sheet.placements[j].fileName;
            }
        }
    }
}

TEST(AtlasPacker, PacksTallestFirstWithAGapIntoOneSmallSheet) {
    const PackSettings settings;
    const AtlasLayout layout = packTextures(
            {{"dot.png", {8, 8}}, {"smoke.png", {32, 32}}, {"drop.png", {4, 16}}, {"spark.png", {16, 16}}}, settings);
    ASSERT_EQ(layout.sheets.size(), 1u);
    const AtlasLayout::Sheet& sheet = layout.sheets[0];
    std::vector<std::string> order;
    for (const AtlasLayout::Placement& p : sheet.placements) {
        order.push_back(p.fileName);
    }
    // Heights run 32, 16, 16, 8. The two textures of height 16 tie, and drop.png has to come first
    // although spark.png is wider.
    EXPECT_EQ(order, (std::vector<std::string>{"smoke.png", "drop.png", "spark.png", "dot.png"}));
    EXPECT_EQ(sheet.placements[0].x, 1);
    // Each x is the previous x plus its width plus the step of 1: 1 + 32 + 1 = 34, 34 + 4 + 1 =
    // 39, 39 + 16 + 1 = 56. The last one ends at 64, and the border makes it 65.
    EXPECT_EQ(sheet.placements[1].x, 34);
    EXPECT_EQ(sheet.placements[2].x, 39);
    EXPECT_EQ(sheet.placements[3].x, 56);
    EXPECT_EQ(sheet.width, 128) << "65 pixels used";
    // The tallest texture needs 1 + 32 + 1 = 34 rows, which rounds up to 64.
    EXPECT_EQ(sheet.height, 64);
    expectSound(layout, settings);
}

TEST(AtlasPacker, OpensMoreSheetsWhenOneIsFullAndAlwaysGivesTheSameLayout) {
    PackSettings settings;
    settings.atlasWidth = 128;
    settings.atlasHeight = 128;
    std::vector<PackRequest> textures;
    for (int32_t i = 0; i < 40; ++i) {
        // Widths cycle through 10 to 40 and heights through 12 to 28. The first 35 textures have
        // every combination once and cover 17500 pixels, more than the 16384 of one 128 x 128
        // sheet. The last five repeat the sizes of the first five.
        textures.push_back({"t" + std::to_string(i) + ".png", {10 + i % 7 * 5, 12 + i % 5 * 4}});
    }
    const AtlasLayout layout = packTextures(textures, settings);
    EXPECT_GT(layout.sheets.size(), 1u);
    size_t placed = 0;
    for (const AtlasLayout::Sheet& sheet : layout.sheets) {
        placed += sheet.placements.size();
    }
    EXPECT_EQ(placed, textures.size());
    expectSound(layout, settings);
    // With sizes that repeat, as t0 and t35 are both 10 x 12, the reversed list gives the same
    // layout only if ties are not settled by input order.
    std::reverse(textures.begin(), textures.end());
    const AtlasLayout again = packTextures(textures, settings);
    ASSERT_EQ(again.sheets.size(), layout.sheets.size());
    for (size_t s = 0; s < layout.sheets.size(); ++s) {
        ASSERT_EQ(again.sheets[s].placements.size(), layout.sheets[s].placements.size());
        for (size_t i = 0; i < layout.sheets[s].placements.size(); ++i) {
            EXPECT_EQ(again.sheets[s].placements[i].fileName, layout.sheets[s].placements[i].fileName);
            EXPECT_EQ(again.sheets[s].placements[i].x, layout.sheets[s].placements[i].x);
            EXPECT_EQ(again.sheets[s].placements[i].y, layout.sheets[s].placements[i].y);
        }
    }
}

TEST(AtlasPacker, ScalesTexturesAndShrinksOnesTooLargeForAnAtlas) {
    PackSettings settings;
    settings.atlasWidth = 64;
    settings.atlasHeight = 64;
    settings.scale = 0.5f;
    AtlasLayout layout = packTextures({{"half.png", {20, 10}}}, settings);
    EXPECT_EQ(layout.sheets[0].placements[0].width, 10);
    EXPECT_EQ(layout.sheets[0].placements[0].height, 5);
    settings.scale = 1.0f;
    // The 64 pixel atlas leaves 62 after its borders. At 0.6, wide.png becomes 60 x 18.6, rounded
    // to 19, while 0.7 would still be 70 wide. Zero and negative sizes end up as 1, and the
    // largest int32_t tries the size arithmetic near its limit.
    layout = packTextures({{"wide.png", {100, 31}},
                           {"huge.png", {100000, 100000}},
                           {"empty.png", {0, -3}},
                           {"vast.png", {2147483647, 1}}},
                          settings);
    // The sheet on which a texture lands is not part of this test, so the names are searched for
    // across all of them.
    for (const AtlasLayout::Sheet& sheet : layout.sheets) {
        for (const AtlasLayout::Placement& p : sheet.placements) {
            if (p.fileName == "wide.png") {
                EXPECT_EQ(p.width, 60) << "scale 0.6 is the first step that fits 62 pixels";
                EXPECT_EQ(p.height, 19);
            }
            if (p.fileName == "empty.png") {
                EXPECT_EQ(p.width, 1);
                EXPECT_EQ(p.height, 1);
            }
        }
    }
    expectSound(layout, settings);
}

}  // namespace

/*
 * Tests how a picture is cut into texture slices and how overlapping slices become pieces that do
 * not overlap. setupSliceLayout writes a table for a picture size and returns its count;
 * splitSlicesIntoPieces turns such a table into pieces that cover each pixel once. countTable
 * finds the length of a table that comes without a count. Tables hold a fixed number of records,
 * so the returned counts matter: what lies beyond them may be old content. The later tests feed in
 * empty, NaN and oversized values to check that results stay within the table.
 */
#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "engine/render/KTextureSlice.h"

namespace {

using Slices = std::vector<KTextureSlice>;

Slices layoutOf(int32_t width, int32_t height) {
    KSliceTable table;
    table.fill(KTextureSlice{1, 1, 9, 9, 7, 9, 9});  // anything not written shows
    const int32_t count = KEngineRender::setupSliceLayout(width, height, table);
    Slices slices(table.begin(), table.begin() + count);
    // The all-zero record is looked for only where one is due: a full table has no room for it,
    // and a single slice gets none. The first condition also keeps the index inside the table.
    if (count < KTextureSlice::maxSlices && count > 1) {
        EXPECT_EQ(table[static_cast<size_t>(count)], KTextureSlice{}) << "a built-in table ends with zeros";
    }
    return slices;
}

// Returns just the counted pieces, in the order the split found them.
Slices split(const Slices& slices, float width, float height) {
    KSliceTable pieces;
    const int32_t count = KEngineRender::splitSlicesIntoPieces(slices, width, height, pieces);
    return Slices(pieces.begin(), pieces.begin() + count);
}

// Each record is x1, y1, x2, y2, texture, and the position in that texture. Neighbours share one
// pixel row or column: the first slice ends at 512 and the second starts at 511. Everything
// outside the first slice is packed into texture 1, so the third slice, 289 pixels wide, sits at
// (0, 90) and the next ones start at x 290.
const Slices layout800x600 = {
        {0, 0, 512, 512, 0, 0, 0},         {0, 511, 512, 600, 1, 0, 0},      {511, 0, 800, 422, 1, 0, 90},
        {511, 421, 733, 600, 1, 290, 91},  {511, 421, 733, 422, 1, 290, 90}, {732, 421, 800, 600, 1, 290, 272},
        {732, 421, 800, 422, 1, 290, 271},
};

// No overlap here: four slices meet at 512, each at the origin of a texture of its own.
const Slices layout1024x768 = {
        {0, 0, 512, 512, 0, 0, 0},
        {512, 0, 1024, 512, 1, 0, 0},
        {0, 512, 512, 768, 2, 0, 0},
        {512, 512, 1024, 768, 3, 0, 0},
};

}  // namespace

TEST(KSliceLayout, BuiltInLayouts) {
    EXPECT_EQ(layoutOf(800, 600), layout800x600);
    EXPECT_EQ(layoutOf(1024, 768), layout1024x768);
}

TEST(KSliceLayout, AnyOtherSizeGetsOneSliceWithoutTerminator) {
    struct Case {
        int32_t width;
        int32_t height;
    };
    // One pixel off a built-in size, or the same size turned on its side, already counts as
    // another size. 4096 x 16 shows that a wide picture is not cut up either.
    for (const Case& size : {Case{800, 601}, Case{1024, 767}, Case{600, 800}, Case{1, 1}, Case{4096, 16}}) {
        KSliceTable table;
        // Fills the table with a marker record, so the check on table[1] can tell that nothing was
        // written after the single slice.
        table.fill(KTextureSlice{1, 1, 9, 9, 7, 9, 9});
        ASSERT_EQ(KEngineRender::setupSliceLayout(size.width, size.height, table), 1) << size.width;
        const float width = static_cast<float>(size.width);
        const float height = static_cast<float>(size.height);
        EXPECT_EQ(table[0], (KTextureSlice{0, 0, width, height, 0, 0, 0}));
        EXPECT_EQ(table[1], (KTextureSlice{1, 1, 9, 9, 7, 9, 9})) << "the caller goes by the count";
    }
}

TEST(KSliceLayout, AnEmptyPictureIsNotSliced) {
    KSliceTable table;
    // One side that is zero or negative is enough, even when the other matches a built-in size.
    for (const auto& [width, height] : {std::pair{0, 10}, {10, 0}, {-800, 600}, {800, -600}}) {
        EXPECT_EQ(KEngineRender::setupSliceLayout(width, height, table), 0) << width << " x " << height;
    }
}

TEST(KSliceLayout, TableEndsAtItsTerminatorOrSixteenRecords) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(KTextureSlice::countTable(nullptr), 0);
    // More records than the limit and no terminator among them, so the count has to stop by itself
    // at 16.
    KTextureSlice table[20];
    for (KTextureSlice& slice : table) {
        slice = KTextureSlice{0, 0, 10, 10, 0, 0, 0};
    }
    EXPECT_EQ(KTextureSlice::countTable(table), 16) << "no more than a picture holds";
    // A record without positive width ends the table and is not counted: with record 3 as the
    // terminator, records 0 to 2 remain.
    table[3].x2 = 0;
    EXPECT_EQ(KTextureSlice::countTable(table), 3) << "x2 equal to x1";
    table[3].x2 = -5;
    EXPECT_EQ(KTextureSlice::countTable(table), 3) << "x2 below x1";
    // Every ordered comparison with NaN is false, so the width test must be one that a NaN fails.
    // The count drops to 1 because the earliest terminator wins.
    table[1].x2 = nan;
    EXPECT_EQ(KTextureSlice::countTable(table), 1) << "x2 not a number";
}

TEST(KSliceLayout, The800x600LayoutSplitsIntoFivePieces) {
    // Seven slices give five pieces, since the two slices one pixel high are already covered by
    // the one above them. A piece that starts later than its slice moves its texture position by
    // the same amount: the slice at (511, 421) with position (290, 91) becomes a piece at (512,
    // 422) with position (291, 92). Pieces come out from top to bottom, and from left to right
    // within a row.
    const Slices expected = {
            {0, 0, 512, 512, 0, 0, 0},         {512, 0, 800, 422, 1, 1, 90}, {512, 422, 733, 600, 1, 291, 92},
            {733, 422, 800, 600, 1, 291, 273}, {0, 512, 512, 600, 1, 0, 1},
    };
    EXPECT_EQ(split(layout800x600, 800, 600), expected);
}

TEST(KSliceLayout, PiecesTileThePictureExactlyOnce) {
    for (const auto& [layout, width, height] :
         {std::tuple{layout800x600, 800, 600}, std::tuple{layout1024x768, 1024, 768}}) {
        const Slices pieces = split(layout, static_cast<float>(width), static_cast<float>(height));
        // One counter per pixel, row by row. A gap leaves a 0 and an overlap makes a 2, so all
        // counters must end at exactly 1.
        std::vector<int32_t> covered(static_cast<size_t>(width * height));
        for (const KTextureSlice& piece : pieces) {
            for (int32_t y = static_cast<int32_t>(piece.y1); y < static_cast<int32_t>(piece.y2); ++y) {
                for (int32_t x = static_cast<int32_t>(piece.x1); x < static_cast<int32_t>(piece.x2); ++x) {
                    ++covered[static_cast<size_t>(y * width + x)];
                }
            }
            // Each piece reads inside its texture the same pixels its slice put there.
            EXPECT_LE(piece.offsetX + piece.x2 - piece.x1, 512);
            // The texture position plus the piece's size must stay within 512, or the piece would
            // read past the edge of its texture.
            EXPECT_LE(piece.offsetY + piece.y2 - piece.y1, 512);
        }
        EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), width * height) << width;
    }
}

TEST(KSliceLayout, SplitKeepsLayoutsThatDoNotOverlap) {
    EXPECT_EQ(split(layout1024x768, 1024, 768), layout1024x768);
    const Slices whole = {{0, 0, 300, 200, 0, 0, 0}};
    EXPECT_EQ(split(whole, 300, 200), whole);
    // Texture number and position are carried over, not reset to zero.
    const Slices offset = {{0, 0, 300, 200, 2, 5, 7}};
    EXPECT_EQ(split(offset, 300, 200), offset);
}

TEST(KSliceLayout, SplitOfNothing) {
    // A picture without a positive height, NaN included, has no area to cover, and neither has an
    // empty table.
    EXPECT_TRUE(split(layout800x600, 800, 0).empty());
    EXPECT_TRUE(split(layout800x600, 800, -1).empty());
    EXPECT_TRUE(split(layout800x600, 800, std::numeric_limits<float>::quiet_NaN()).empty());
    EXPECT_TRUE(split({}, 800, 600).empty());
    // A table that does not start at the origin leaves the scan nothing to find.
    EXPECT_TRUE(split({{10, 10, 20, 20, 0, 0, 0}}, 30, 30).empty());
}

TEST(KSliceLayout, SplitOfHostileTablesStaysBounded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    const float infinity = std::numeric_limits<float>::infinity();
    // In order: more records than a table holds, NaN edges, the largest finite float, strips far
    // thinner than a pixel, and an odd texture number with negative positions.
    const std::vector<Slices> tables = {
            Slices(40, KTextureSlice{0, 0, 10, 10, 0, 0, 0}),
            {{0, 0, nan, 10, 0, 0, 0}, {0, 0, 10, nan, 0, 0, 0}, {nan, nan, nan, nan, 0, nan, nan}},
            {{0, 0, huge, huge, 0, 0, 0}},
            {{0, 0, 10, 1e-30f, 0, 0, 0}, {0, 1e-30f, 10, 2e-30f, 0, 0, 0}, {0, 2e-30f, 10, 10, 0, 0, 0}},
            {{0, 0, 10, 10, 99, -5, -5}},
    };
    for (const Slices& table : tables) {
        // Each table meets a normal size and three extreme ones. Only the number of pieces is
        // checked here, since it must not exceed the output table.
        for (const float size : {10.0f, huge, infinity, nan}) {
            const Slices pieces = split(table, size, size);
            EXPECT_LE(pieces.size(), static_cast<size_t>(KTextureSlice::maxSlices));
        }
    }
    // All 40 records cover the same area, so the first piece leaves nothing for the rest.
    EXPECT_EQ(split(tables[0], 10, 10).size(), 1u) << "overlapping copies of one slice give one piece";
}

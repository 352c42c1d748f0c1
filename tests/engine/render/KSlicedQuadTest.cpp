/*
 * Tests mapQuadOntoPiece, which clips a source quad against one piece of a picture and carries the
 * result over to a destination quad. The output is a list of triangles whose corners hold a
 * texture position and a destination position. mapOnto returns the filled part of the output
 * buffer, and destinationArea adds up what would be painted. The tests go from an unclipped quad
 * over a single clipped piece to all pieces of a layout, which together must paint the picture
 * once.
 */
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"

namespace {

using Quad = std::array<float, 8>;
using Mapped = std::vector<KMappedTriangle>;

Mapped mapOnto(const KTextureSlice& piece, const Quad& source, const Quad& destination) {
    std::array<KMappedTriangle, 2 * KEngineRender::maxClippedTriangles> out;
    const int32_t count = KEngineRender::mapQuadOntoPiece(piece, source, destination, out);
    return Mapped(out.begin(), out.begin() + count);
}

// Areas are signed, so a triangle wound the other way would lower the sum. A gap lowers it too,
// and an overlap raises it, which makes one number enough to catch these faults. The helper
// returns twice the area, hence the division.
float destinationArea(const Mapped& triangles) {
    float sum = 0;
    for (const KMappedTriangle& t : triangles) {
        sum += KEngineRender::getDoubledSignedArea(
                       std::array<float, 6>{t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2]}) /
               2;
    }
    return sum;
}

}  // namespace

TEST(KSlicedQuad, AWholePieceGivesTheQuadsTwoTriangles) {
    // Larger than the 100 x 50 source, so nothing is clipped and the two triangles stay whole.
    // Piece and texture both start at (0, 0), which makes texture positions equal to source
    // positions.
    const KTextureSlice piece{0, 0, 512, 512, 0, 0, 0};
    const Quad source{0, 0, 100, 0, 100, 50, 0, 50};
    const Quad destination{10, 10, 210, 10, 210, 110, 10, 110};
    const Mapped triangles = mapOnto(piece, source, destination);
    ASSERT_EQ(triangles.size(), 2u);
    // Triangles (1, 2, 3) and (1, 3, 4), corners in texture pixels and on the destination.
    const float expected[2][3][4] = {
            {{0, 0, 10, 10}, {100, 0, 210, 10}, {100, 50, 210, 110}},
            {{0, 0, 10, 10}, {100, 50, 210, 110}, {0, 50, 10, 110}},
    };
    // The order of triangles and corners is part of the check, not just the set of points.
    for (size_t t = 0; t < 2; ++t) {
        for (size_t corner = 0; corner < 3; ++corner) {
            EXPECT_EQ(triangles[t].textureX[corner], expected[t][corner][0]) << t << corner;
            EXPECT_EQ(triangles[t].textureY[corner], expected[t][corner][1]) << t << corner;
            EXPECT_EQ(triangles[t].x[corner], expected[t][corner][2]) << t << corner;
            EXPECT_EQ(triangles[t].y[corner], expected[t][corner][3]) << t << corner;
        }
    }
}

TEST(KSlicedQuad, APieceTakesItsPartWithItsTexturePosition) {
    const KTextureSlice piece{50, 0, 100, 100, 1, 3, 4};
    const Quad source{0, 0, 100, 0, 100, 100, 0, 100};
    const Quad destination{10, 10, 210, 10, 210, 210, 10, 210};
    const Mapped triangles = mapOnto(piece, source, destination);
    ASSERT_FALSE(triangles.empty());
    // The piece spans source x 50 to 100 and y 0 to 100. Doubled, that is 100 wide and 200 high.
    EXPECT_FLOAT_EQ(destinationArea(triangles), 100 * 200) << "the right half of the destination";
    // Clipping decides how many triangles there are and where their corners lie, so each corner is
    // checked against the map and not against a fixed list.
    for (const KMappedTriangle& t : triangles) {
        for (size_t corner = 0; corner < 3; ++corner) {
            // The map doubles: destination = 10 + 2 * source, and source = texture - offset + piece origin.
            const float sourceX = t.textureX[corner] - 3 + 50;
            // The piece starts at y 0, so only the texture offset 4 has to be taken away.
            const float sourceY = t.textureY[corner] - 4;
            EXPECT_GE(sourceX, 50);
            EXPECT_LE(sourceX, 100);
            EXPECT_FLOAT_EQ(t.x[corner], 10 + 2 * sourceX);
            EXPECT_FLOAT_EQ(t.y[corner], 10 + 2 * sourceY);
        }
    }
}

TEST(KSlicedQuad, ThinPiecesAndFlatQuadsDrawNothing) {
    const Quad source{0, 0, 100, 0, 100, 100, 0, 100};
    const Quad destination{0, 0, 100, 0, 100, 100, 0, 100};
    EXPECT_TRUE(mapOnto({511, 421, 733, 422, 1, 290, 90}, source, destination).empty()) << "one pixel high";
    // This piece lies inside the quad, so its width of one pixel is the sole reason for the empty
    // result. Neighbouring slices overlap by one pixel, and such strips are covered by others.
    EXPECT_TRUE(mapOnto({10, 0, 11, 100, 0, 0, 0}, source, destination).empty()) << "one pixel wide";
    EXPECT_TRUE(mapOnto({200, 200, 300, 300, 0, 0, 0}, source, destination).empty()) << "outside the quad";
    // All four corners fall on one point. Its triangles have no area, so they define no
    // barycentric weights with which to reach the destination.
    const Quad flat{5, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_TRUE(mapOnto({0, 0, 100, 100, 0, 0, 0}, flat, destination).empty()) << "no texel covered";
}

TEST(KSlicedQuad, ThePiecesOfA800x600LayoutDrawThePictureOnce) {
    KSliceTable layout;
    const int32_t sliceCount = KEngineRender::setupSliceLayout(800, 600, layout);
    KSliceTable pieces;
    // The pieces are drawn and not the raw slices, because slices share border pixels that would
    // then be painted twice and push the area above 800 * 600.
    const int32_t pieceCount = KEngineRender::splitSlicesIntoPieces(
            std::span<const KTextureSlice>(layout.data(), static_cast<size_t>(sliceCount)), 800, 600, pieces);
    ASSERT_EQ(pieceCount, 5);
    // Serves as source and destination, so each destination position is also the source position
    // and can be compared with the texture position directly.
    const Quad whole{0, 0, 800, 0, 800, 600, 0, 600};
    float area = 0;
    for (int32_t i = 0; i < pieceCount; ++i) {
        const KTextureSlice& piece = pieces[static_cast<size_t>(i)];
        const Mapped triangles = mapOnto(piece, whole, whole);
        area += destinationArea(triangles);
        for (const KMappedTriangle& t : triangles) {
            for (size_t corner = 0; corner < 3; ++corner) {
                // The identity map, up to the rounding of the barycentric weights.
                EXPECT_NEAR(t.textureX[corner], t.x[corner] - piece.x1 + piece.offsetX, 1e-3);
                EXPECT_NEAR(t.textureY[corner], t.y[corner] - piece.y1 + piece.offsetY, 1e-3);
            }
        }
    }
    // Gathered over all five pieces: equality with the full picture means that no part is missing
    // and none is painted twice.
    EXPECT_FLOAT_EQ(area, 800 * 600);
}

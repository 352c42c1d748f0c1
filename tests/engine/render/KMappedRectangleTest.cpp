/*
 * Tests the step that recognises when the triangles of a clipped, mapped quad form one upright
 * rectangle on the screen. findOn runs the real mapping first and passes its triangles on, so
 * these tests depend on mapQuadOntoPiece as well as on KMappedRectangle::find. A match gives four
 * corners in screen order with their texture positions; otherwise the result is empty.
 * isAxisAligned is checked apart from this, on bare corner lists.
 */
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/KEngineRender.h"
#include "engine/render/KMappedRectangle.h"

namespace {

using Quad = std::array<float, 8>;
using Corners = std::array<KMappedCorner, 4>;

// The buffer has room for both triangles of the quad, each clipped into at most
// maxClippedTriangles. Only the first count entries are written by the mapping, so the span stops
// there.
std::optional<Corners> findOn(const KTextureSlice& piece, const Quad& source, const Quad& destination) {
    std::array<KMappedTriangle, 2 * KEngineRender::maxClippedTriangles> out;
    const int32_t count = KEngineRender::mapQuadOntoPiece(piece, source, destination, out);
    return KMappedRectangle::find(std::span<const KMappedTriangle>(out.data(), static_cast<size_t>(count)));
}

struct AlignmentCase {
    std::string name;
    Quad corners;
    bool aligned;
};

// The right half of a 100 x 100 picture, in texture 1 from (3, 4).
const KTextureSlice kRightHalf{50, 0, 100, 100, 1, 3, 4};
// Corners go round the quad as x, y pairs: top left, top right, bottom right, bottom left.
const Quad kWholePicture{0, 0, 100, 0, 100, 100, 0, 100};

}  // namespace

TEST(KMappedRectangle, QuadsWithTheirSidesOnTheAxesAreRectangles) {
    // Either direction round the rectangle and any mirroring is accepted, but the sides must have
    // length. In "corners crossing" the four points are those of a true rectangle, yet their order
    // makes the first side a diagonal. The last row has a NaN coordinate, which compares unequal
    // to everything and so cannot line up with another corner.
    const std::vector<AlignmentCase> cases = {
            {"across first", {0, 0, 100, 0, 100, 50, 0, 50}, true},
            {"down first", {0, 0, 0, 50, 100, 50, 100, 0}, true},
            {"mirrored", {100, 0, 0, 0, 0, 50, 100, 50}, true},
            {"upside down", {0, 50, 100, 50, 100, 0, 0, 0}, true},
            {"no width", {10, 0, 10, 0, 10, 50, 10, 50}, false},
            {"no height", {0, 5, 100, 5, 100, 5, 0, 5}, false},
            {"one corner off", {0, 0, 100, 0, 100, 50, 1, 50}, false},
            {"turned", {50, 0, 100, 50, 50, 100, 0, 50}, false},
            {"corners crossing", {0, 0, 100, 50, 100, 0, 0, 50}, false},
            {"not a number", {0, 0, 100, 0, 100, std::numeric_limits<float>::quiet_NaN(), 0, 50}, false},
    };
    for (const AlignmentCase& c : cases) {
        EXPECT_EQ(KMappedRectangle::isAxisAligned(c.corners), c.aligned) << c.name;
    }
}

TEST(KMappedRectangle, APieceOfARectangleDrawnOntoARectangleIsOneRectangle) {
    // The draw maps source x to 10 + 2 * x, so the piece from 50 to 100 lands on 110 to 210. Its
    // texture x is x - 50 + 3, from 3 to 53, and its texture y runs from 4 to 104.
    const std::optional<Corners> found = findOn(kRightHalf, kWholePicture, {10, 10, 210, 10, 210, 210, 10, 210});
    ASSERT_TRUE(found.has_value());
    // Top left, top right, bottom right, bottom left on the screen, with their texture positions.
    const Corners expected{KMappedCorner{110, 10, 3, 4}, KMappedCorner{210, 10, 53, 4},
                           KMappedCorner{210, 210, 53, 104}, KMappedCorner{110, 210, 3, 104}};
    EXPECT_EQ(*found, expected);
}

TEST(KMappedRectangle, AMirroredDrawKeepsEachTexturePositionOnItsSide) {
    // Here source x maps to 210 - 2 * x, so 100 lands on 10 and 50 on 110. The corners are still
    // listed from the top left of the screen, so the left ones now carry texture x 53.
    const std::optional<Corners> found = findOn(kRightHalf, kWholePicture, {210, 10, 10, 10, 10, 210, 210, 210});
    ASSERT_TRUE(found.has_value());
    const Corners expected{KMappedCorner{10, 10, 53, 4}, KMappedCorner{110, 10, 3, 4}, KMappedCorner{110, 210, 3, 104},
                           KMappedCorner{10, 210, 53, 104}};
    EXPECT_EQ(*found, expected);
}

TEST(KMappedRectangle, TrianglesThatMakeNoSuchRectangleAreLeftAsTheyAre) {
    // A quarter turn: the texture's x runs down the screen, so it changes along the left side.
    EXPECT_FALSE(findOn(kRightHalf, kWholePicture, {10, 10, 10, 210, 210, 210, 210, 10}).has_value());
    // A slanted destination: the bounding rectangle's corners are not the triangles' corners.
    EXPECT_FALSE(findOn(kRightHalf, kWholePicture, {10, 10, 210, 30, 210, 230, 10, 210}).has_value());
    // No triangles is an ordinary input: a piece that lies outside the quad maps to none.
    EXPECT_FALSE(KMappedRectangle::find({}).has_value());
}

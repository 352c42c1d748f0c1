/*
 * Checks the row passes for bilinear filtering at two levels. The first test feeds made-up texel
 * rows through the passes directly (blend two rows down, gather column pairs, blend each pair
 * across) and compares each pixel with bilinear() on the same four texels and weights. The
 * parameterised test goes through the device: it draws one textured rectangle by the rectangle
 * path and again by the triangle path, on a fresh device each time, and compares the two
 * read-backs. Expected values are thus computed on the spot, not stored.
 */
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"
#include "platform/d3d/raster/BilinearRows.h"
#include "platform/d3d/raster/TextureSampler.h"

namespace software_linear_rows_test {

using namespace d3dtest;

namespace {

// The generator comes by reference, so successive calls carry on one sequence and the top and
// bottom rows get different texels.
std::vector<uint32_t> randomTexels(std::mt19937& random, size_t count) {
    std::vector<uint32_t> out(count);
    for (uint32_t& texel : out) {
        texel = static_cast<uint32_t>(random());
    }
    return out;
}

// Texels whose channels sit at the ends of their range, where an overflow of a lane would show.
std::vector<uint32_t> extremeTexels(size_t count) {
    std::vector<uint32_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        // Repeats white, zero, then a texel with alpha and green at 255 and red and blue at 0, so
        // neighbouring columns differ strongly and channels within one texel differ too.
        out[i] = (i % 3 == 0) ? 0xFFFFFFFFu : (i % 3 == 1 ? 0u : 0xFF00FF00u);
    }
    return out;
}

}  // namespace

// The passes give bilinear()'s pixels, for rows of every length around the block sizes (eight,
// four, then one pixel at a time), with neighbouring pairs and pairs of any two columns, any
// weights, and with or without an alpha or-ed in.
TEST(SoftwareLinearRows, PassesGiveTheTexelByTexelBlend) {
    // A fixed seed repeats the same texels, columns and weights on each run, so a failure can be
    // reproduced. Adding or removing a draw shifts all later values.
    std::mt19937 random(7);
    for (const bool extreme : {false, true}) {
        for (int32_t texels = 1; texels <= 37; ++texels) {
            const std::vector<uint32_t> top = extreme ? extremeTexels(static_cast<size_t>(texels))
                                                      : randomTexels(random, static_cast<size_t>(texels));
            // Reversing the top row sets different extremes above each other at many lengths. With
            // 2 texels, white lies over zero and zero over white; with 3, white lies over
            // 0xFF00FF00 in the first column.
            const std::vector<uint32_t> bottom = extreme ? std::vector<uint32_t>(top.rbegin(), top.rend())
                                                         : randomTexels(random, static_cast<size_t>(texels));
            for (const uint32_t rowWeight : {0u, 1u, 128u, 255u, static_cast<uint32_t>(random() % 256)}) {
                // Four 16-bit values for each texel, one per channel.
                std::vector<uint16_t> down(static_cast<size_t>(texels) * 4);
                // A row of n texels has n - 1 neighbouring pairs, and pair i joins columns i and i
                // + 1. A single texel has none, so its pixels all take the other route, with both
                // columns 0.
                const int32_t neighbours = texels - 1;
                // Pixels that read neighbours, then pixels that read any two columns.
                const int32_t pixels = 2 * texels + 3;
                std::vector<int32_t> firstColumn;
                std::vector<int32_t> secondColumn;
                std::vector<int32_t> pairOf;
                std::vector<uint32_t> weights;
                std::vector<uint32_t> columnWeights;
                std::vector<std::pair<int32_t, int32_t>> columns;
                for (int32_t i = 0; i < pixels; ++i) {
                    const auto first = static_cast<int32_t>(random() % static_cast<uint32_t>(texels));
                    // Where a right neighbour exists, about three pixels in four use it. The rest
                    // draw a free second column, which may lie to the left or equal the first.
                    const bool neighbour = first + 1 < texels && random() % 4 != 0;
                    const int32_t second =
                            neighbour ? first + 1 : static_cast<int32_t>(random() % static_cast<uint32_t>(texels));
                    if (neighbour) {
                        pairOf.push_back(first);
                    } else {
                        firstColumn.push_back(first);
                        secondColumn.push_back(second);
                        // Free pairs are numbered after the neighbouring ones. With 5 texels,
                        // neighbours is 4, so the first free pair, already pushed when this runs,
                        // gets 4 + 1 - 1 = 4.
                        pairOf.push_back(neighbours + static_cast<int32_t>(firstColumn.size()) - 1);
                    }
                    // There are at least five pixels, so each round covers both end weights, 0 and
                    // 255, whatever the generator gives.
                    const uint32_t columnWeight = i == 0 ? 0u : (i == 1 ? 255u : static_cast<uint32_t>(random() % 256));
                    columns.emplace_back(first, second);
                    columnWeights.push_back(columnWeight);
                    // The passes take the weight in the form pairWeights() makes, while bilinear()
                    // takes it plain, so both lists are kept in pixel order.
                    weights.push_back(pairWeights(columnWeight));
                }
                // Each pair takes eight values, two texels of four channels. The size depends on
                // how many free pairs the loop above drew, so the buffer can't be made earlier.
                std::vector<uint16_t> pairs((static_cast<size_t>(neighbours) + firstColumn.size()) * 8);
                // This must run before pairColumns(), which reads the blended row in down. It also
                // fills the neighbouring pairs at the front of pairs; the free ones start at
                // neighbours * 8, which is 32 for 5 texels.
                blendRowsDown(top.data(), bottom.data(), texels, rowWeight, down.data(), pairs.data());
                pairColumns(down.data(), firstColumn.data(), secondColumn.data(),
                            static_cast<int32_t>(firstColumn.size()),
                            pairs.data() + static_cast<size_t>(neighbours) * 8);
                for (const uint32_t alphaOr : {0u, 0xFF000000u}) {
                    std::vector<uint32_t> out(static_cast<size_t>(pixels));
                    blendPairsAcross(pairs.data(), pairOf.data(), weights.data(), pixels, alphaOr, out.data());
                    for (int32_t i = 0; i < pixels; ++i) {
                        const auto [first, second] = columns[static_cast<size_t>(i)];
                        const uint32_t expected =
                                bilinear(top[static_cast<size_t>(first)], top[static_cast<size_t>(second)],
                                         bottom[static_cast<size_t>(first)], bottom[static_cast<size_t>(second)],
                                         columnWeights[static_cast<size_t>(i)], rowWeight) |
                                alphaOr;
                        ASSERT_EQ(out[static_cast<size_t>(i)], expected)
                                << "texels " << texels << ", row weight " << rowWeight << ", pixel " << i;
                    }
                }
            }
        }
    }
}

namespace {

// A rectangle drawn with linear filtering: where on the screen, which part of the texture, how
// the texture is addressed and stored, and whether it blends.
struct LinearCase {
    std::string name;
    // Corners in pixels. They may lie outside the 64 by 48 target, and x0 may exceed x1, as in the
    // flipped case.
    float x0, y0, x1, y1;
    // Texture coordinates as fractions of the texture; values below 0 or above 1 bring the address
    // mode into play.
    float u0, v0, u1, v1;
    TextureAddress address = TextureAddress::clamp;
    Format format = Format::a8r8g8b8;
    bool blended = false;
    uint32_t color = 0xFFFFFFFFu;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
std::ostream& operator<<(std::ostream& out, const LinearCase& c) {
    return out << c.name;
}

// Draws the case once, by the path asRectangle picks. The device is built anew on each call, so no
// state passes from one drawing to the other.
std::vector<uint32_t> drawBothWays(const LinearCase& c, bool asRectangle) {
    TestDevice t(64, 48);
    t.use2DStates();
    Device& device = t.device();
    const Ref<Texture> texture = t.makeTexture(24, 20, c.format, mixedTexels(24, 20));
    device.SetTexture(0, texture.get());
    device.SetSamplerState(0, SamplerState::magFilter, static_cast<uint32_t>(TextureFilter::linear));
    device.SetSamplerState(0, SamplerState::minFilter, static_cast<uint32_t>(TextureFilter::linear));
    device.SetSamplerState(0, SamplerState::addressU, static_cast<uint32_t>(c.address));
    device.SetSamplerState(0, SamplerState::addressV, static_cast<uint32_t>(c.address));
    if (c.blended) {
        device.SetRenderState(RenderState::alphaBlendEnable, kTrue);
        device.SetRenderState(RenderState::srcBlend, static_cast<uint32_t>(Blend::srcAlpha));
        device.SetRenderState(RenderState::destBlend, static_cast<uint32_t>(Blend::invSrcAlpha));
    }
    // Pixels the rectangle doesn't cover keep this colour, so a difference in coverage shows up as
    // well as one in filtering; blended cases mix with it.
    t.clear(0xFF336699u);
    if (asRectangle) {
        t.drawRect(c.x0, c.y0, c.x1, c.y1, c.u0, c.v0, c.u1, c.v1, c.color);
    } else {
        t.drawRectAsTriangles(c.x0, c.y0, c.x1, c.y1, c.u0, c.v0, c.u1, c.v1, c.color);
    }
    return t.readBack();
}

class SoftwareLinearRectangles : public ::testing::TestWithParam<LinearCase> {};

}  // namespace

// The rectangle path's linear filtering in passes gives the triangle path's pixels, on the cases
// that reach the passes and on those at their edges.
TEST_P(SoftwareLinearRectangles, SameAsTheTrianglePath) {
    const LinearCase& c = GetParam();
    const std::vector<uint32_t> rectangle = drawBothWays(c, true);
    const std::vector<uint32_t> triangles = drawBothWays(c, false);
    // The 64 matches the first size given to TestDevice in drawBothWays(); change them together.
    expectSamePixels(rectangle, triangles, 64);
}

// Scales follow from the 24 by 20 texture: 36 by 30 pixels is 1.5 times, and 2 by 2 pixels steps
// 12 columns and 10 rows at a time. Names become part of the test names, so they must be unique
// and use only letters, digits and underscores. Values are given by position, so the field order
// of LinearCase matters.
INSTANTIATE_TEST_SUITE_P(
        Cases, SoftwareLinearRectangles,
        ::testing::Values(
                LinearCase{"scaled_by_1_5", -0.5f, -0.5f, 35.5f, 29.5f, 0, 0, 1, 1},
                LinearCase{"scaled_by_1_0001", 1.5f, 2.5f, 1.5f + 24 * 1.0001f, 2.5f + 20 * 1.0001f, 0, 0, 1, 1},
                LinearCase{"whole_pixels_unscaled", 2.5f, 3.5f, 26.5f, 23.5f, 0, 0, 1, 1},
                LinearCase{"half_pixel_offset", 3, 4, 27, 24, 0, 0, 1, 1},
                LinearCase{"quarter_pixel_offset_scaled", 3.25f, 4.75f, 43.25f, 36.75f, 0, 0, 1, 1},
                LinearCase{"negative_coordinates", -13.5f, -9.25f, 22.5f, 20.5f, 0, 0, 1, 1},
                LinearCase{"clipped_at_the_frame_edge", 40.5f, 30.5f, 76.5f, 60.5f, 0, 0, 1, 1},
                LinearCase{"shrunk_by_half", 4.5f, 4.5f, 16.5f, 14.5f, 0, 0, 1, 1},
                LinearCase{"shrunk_far", 4.5f, 4.5f, 6.5f, 6.5f, 0, 0, 1, 1},
                LinearCase{"wrapped", 0.5f, 0.5f, 60.5f, 44.5f, -0.7f, -0.3f, 1.9f, 1.6f, TextureAddress::wrap},
                // Two pixels across the wrap, whose columns lie at both ends of the texture: the
                // span is too wide for the passes, and the texel-by-texel blend draws them.
                LinearCase{"wrapped_across_the_edge", 5.5f, 5.5f, 7.5f, 9.5f, 0.95f, 0.2f, 1.05f, 0.4f,
                           TextureAddress::wrap},
                LinearCase{"mirrored", 0.5f, 0.5f, 60.5f, 44.5f, -0.7f, -0.3f, 1.9f, 1.6f, TextureAddress::mirror},
                LinearCase{"flipped", 35.5f, 29.5f, -0.5f, -0.5f, 0, 0, 1, 1},
                LinearCase{"without_alpha", -0.5f, -0.5f, 35.5f, 29.5f, 0, 0, 1, 1, TextureAddress::clamp,
                           Format::x8r8g8b8},
                LinearCase{"blended", 2.25f, 1.5f, 50.25f, 41.5f, 0, 0, 1, 1, TextureAddress::clamp, Format::a8r8g8b8,
                           true},
                LinearCase{"blended_and_tinted", 2.25f, 1.5f, 50.25f, 41.5f, 0, 0, 1, 1, TextureAddress::clamp,
                           Format::a8r8g8b8, true, 0xC080FF40u}),
        [](const ::testing::TestParamInfo<LinearCase>& info) { return info.param.name; });

}  // namespace software_linear_rows_test

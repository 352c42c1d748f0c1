#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"

namespace software_raster_test {

using namespace d3dtest;

namespace {

uint32_t grey(uint32_t level) {
    return colorArgb(255, level, level, level);
}

uint32_t red(uint32_t color) {
    return (color >> 16) & 0xFF;
}

// A texture of distinct opaque colours, texel (x, y) = (x * 8, y * 16, 200).
std::vector<uint32_t> pattern(uint32_t width, uint32_t height) {
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            out.push_back(colorArgb(255, x * 8, y * 16, 200));
        }
    }
    return out;
}

Matrix scaling(float x, float y) {
    Matrix m = Matrix::identity();
    m.m[0] = x;
    m.m[5] = y;
    return m;
}

Matrix translation(float x, float y) {
    Matrix m = Matrix::identity();
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

// The 2D view the Direct3D back ends set up: y up in world space, the screen's centre at the
// origin, one unit a pixel.
void use2DView(Device& device, float width, float height) {
    const Matrix projection = scaling(2 / width, 2 / height);
    const Matrix view = translation(-width / 2, height / 2);
    device.SetTransform(TransformState::projection, &projection);
    device.SetTransform(TransformState::view, &view);
}

void setFilter(Device& device, TextureFilter filter) {
    device.SetSamplerState(0, SamplerState::magFilter, static_cast<uint32_t>(filter));
    device.SetSamplerState(0, SamplerState::minFilter, static_cast<uint32_t>(filter));
}

void setAddress(Device& device, TextureAddress mode) {
    device.SetSamplerState(0, SamplerState::addressU, static_cast<uint32_t>(mode));
    device.SetSamplerState(0, SamplerState::addressV, static_cast<uint32_t>(mode));
}

// The same rectangle as two draws of one triangle each, which the rectangle path never sees.
void blend(Device& device, Blend source, Blend destination) {
    device.SetRenderState(RenderState::alphaBlendEnable, kTrue);
    device.SetRenderState(RenderState::srcBlend, static_cast<uint32_t>(source));
    device.SetRenderState(RenderState::destBlend, static_cast<uint32_t>(destination));
}

}  // namespace

class SoftwareRasterBlit : public ::testing::TestWithParam<TextureFilter> {};

// A picture drawn 1:1 the way the back ends draw it (untransformed vertices through the 2D view,
// corners moved by half a pixel) reproduces its texels exactly, with either filter, whether the
// rectangle path or the triangle path draws it.
TEST_P(SoftwareRasterBlit, HalfPixelShiftedBlitReproducesEveryTexel) {
    TestDevice t(64, 32);
    Device& device = t.device();
    const std::vector<uint32_t> texels = pattern(32, 16);
    const Ref<Texture> texture = t.makeTexture(32, 16, Format::a8r8g8b8, texels);
    t.use2DStates();
    setFilter(device, GetParam());
    use2DView(device, 64, 32);
    device.SetTexture(0, texture.get());
    device.SetFVF(kModelFvf);
    const float left = 10 - 0.5f;
    const float right = 42 - 0.5f;
    const float top = 0.5f - 5;
    const float bottom = 0.5f - 21;
    const std::vector<ModelVertex> strip{{left, top, 0, 0xFFFFFFFFu, 0, 0},
                                         {right, top, 0, 0xFFFFFFFFu, 1, 0},
                                         {left, bottom, 0, 0xFFFFFFFFu, 0, 1},
                                         {right, bottom, 0, 0xFFFFFFFFu, 1, 1}};
    const std::vector<ModelVertex> list{strip[0], strip[1], strip[2]};
    const std::vector<ModelVertex> second{strip[1], strip[3], strip[2]};

    for (const bool whole : {true, false}) {
        t.clear(0xFF000000u);
        ASSERT_EQ(device.BeginScene(), Result::ok);
        if (whole) {
            device.DrawPrimitiveUP(PrimitiveType::triangleStrip, 2, strip.data(), sizeof(ModelVertex));
        } else {
            device.DrawPrimitiveUP(PrimitiveType::triangleList, 1, list.data(), sizeof(ModelVertex));
            device.DrawPrimitiveUP(PrimitiveType::triangleList, 1, second.data(), sizeof(ModelVertex));
        }
        ASSERT_EQ(device.EndScene(), Result::ok);
        const std::vector<uint32_t> pixels = t.readBack();
        for (uint32_t y = 0; y < 32; ++y) {
            for (uint32_t x = 0; x < 64; ++x) {
                const bool inside = x >= 10 && x < 42 && y >= 5 && y < 21;
                const uint32_t expected = inside ? texels[(y - 5) * 32 + (x - 10)] : 0xFF000000u;
                ASSERT_EQ(pixels[y * 64 + x], expected) << "pixel " << x << "," << y << (whole ? " strip" : " list");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothFilters, SoftwareRasterBlit,
                         ::testing::Values(TextureFilter::point, TextureFilter::linear),
                         [](const ::testing::TestParamInfo<TextureFilter>& info) {
                             return std::string(info.param == TextureFilter::point ? "point" : "linear");
                         });

// Without the half-pixel shift the pixel centres fall on texel edges: point sampling still lands
// on a texel, but linear sampling averages neighbours.
TEST(SoftwareRaster, UnshiftedQuadMissesTexelCentresUnderLinearFiltering) {
    TestDevice t(8, 1);
    t.use2DStates();
    const Ref<Texture> texture = t.makeTexture(4, 1, Format::x8r8g8b8, {grey(0), grey(64), grey(128), grey(192)});
    t.device().SetTexture(0, texture.get());
    setFilter(t.device(), TextureFilter::linear);
    t.clear(0);
    t.drawRect(-0.5f, -0.5f, 3.5f, 0.5f);
    const std::vector<uint32_t> shifted = t.readBack();
    EXPECT_EQ(std::vector<uint32_t>(shifted.begin(), shifted.begin() + 5),
              (std::vector<uint32_t>{grey(0), grey(64), grey(128), grey(192), 0xFF000000u}));

    t.clear(0);
    t.drawRect(0, 0, 4, 1);
    const std::vector<uint32_t> plain = t.readBack();
    // (0 + 64) / 2 is 32.5, which the 8-bit weights round to 32.
    EXPECT_EQ(std::vector<uint32_t>(plain.begin(), plain.begin() + 5),
              (std::vector<uint32_t>{grey(0), grey(32), grey(96), grey(160), 0xFF000000u}));
}

// Pixel centres on an edge belong to the triangle on the edge's right or below it: rectangles at
// integer positions cover exactly their pixels, and two triangles along a diagonal cover each
// pixel once.
TEST(SoftwareRaster, TopLeftRuleCoversEachPixelOnce) {
    TestDevice t(12, 12);
    t.use2DStates();
    blend(t.device(), Blend::one, Blend::one);
    t.clear(0);
    const uint32_t one = colorArgb(1, 1, 1, 1);
    t.drawRectAsTriangles(2, 3, 9, 10, 0, 0, 0, 0, one);
    // A fan of four triangles around a pixel centre.
    const std::vector<TransformedVertex> fan{{6, 6, 0, 1, one},   {1, 1, 0, 1, one},  {11, 1, 0, 1, one},
                                             {11, 11, 0, 1, one}, {1, 11, 0, 1, one}, {1, 1, 0, 1, one}};
    t.device().SetFVF(kTransformedFvf);
    ASSERT_EQ(t.device().BeginScene(), Result::ok);
    ASSERT_EQ(t.device().DrawPrimitiveUP(PrimitiveType::triangleFan, 4, fan.data(), sizeof(TransformedVertex)),
              Result::ok);
    ASSERT_EQ(t.device().EndScene(), Result::ok);
    const std::vector<uint32_t> pixels = t.readBack();
    for (uint32_t y = 0; y < 12; ++y) {
        for (uint32_t x = 0; x < 12; ++x) {
            const uint32_t expected =
                    (x >= 2 && x < 9 && y >= 3 && y < 10 ? 1u : 0u) + (x >= 1 && x < 11 && y >= 1 && y < 11 ? 1u : 0u);
            EXPECT_EQ(pixels[y * 12 + x] & 0xFF, expected) << "pixel " << x << "," << y;
        }
    }
}

struct AddressCase {
    TextureAddress mode;
    const char* name;
    const char* expected;  // one letter per pixel: the texel drawn there
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.name;
}

class SoftwareRasterAddress : public ::testing::TestWithParam<std::tuple<AddressCase, bool>> {};

// Texture coordinates from -1 to 2 across twelve pixels, over a texture of four texels A to D.
TEST_P(SoftwareRasterAddress, CoordinatesOutsideTheTextureWrapMirrorOrClamp) {
    const auto& [which, whole] = GetParam();
    TestDevice t(12, 1);
    t.use2DStates();
    const std::vector<uint32_t> texels{grey(10), grey(20), grey(30), grey(40)};
    const Ref<Texture> texture = t.makeTexture(4, 1, Format::x8r8g8b8, texels);
    t.device().SetTexture(0, texture.get());
    setAddress(t.device(), which.mode);
    if (whole) {
        t.drawRect(-0.5f, -0.5f, 11.5f, 0.5f, -1, 0, 2, 1);
    } else {
        t.drawRectAsTriangles(-0.5f, -0.5f, 11.5f, 0.5f, -1, 0, 2, 1);
    }
    const std::vector<uint32_t> pixels = t.readBack();
    for (size_t x = 0; x < 12; ++x) {
        EXPECT_EQ(pixels[x], texels[static_cast<size_t>(which.expected[x] - 'A')]) << "pixel " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
        Modes, SoftwareRasterAddress,
        ::testing::Combine(::testing::Values(AddressCase{TextureAddress::wrap, "wrap", "ABCDABCDABCD"},
                                             AddressCase{TextureAddress::mirror, "mirror", "DCBAABCDDCBA"},
                                             AddressCase{TextureAddress::clamp, "clamp", "AAAAABCDDDDD"}),
                           ::testing::Bool()),
        [](const ::testing::TestParamInfo<std::tuple<AddressCase, bool>>& info) {
            return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Rectangle" : "Triangles");
        });

struct FilterCase {
    TextureAddress mode;
    float u;
    float v;
    uint32_t expected;
};

// Linear filtering worked by hand from the weights: x = u * width - 0.5 to the nearest 1/256.
TEST(SoftwareRaster, LinearFilteringMatchesWorkedValues) {
    const FilterCase cases[] = {
            {TextureAddress::clamp, 0.25f, 0.5f, 0},    // texel 0's centre
            {TextureAddress::clamp, 0.75f, 0.5f, 255},  // texel 1's centre
            {TextureAddress::clamp, 0.5f, 0.5f, 128},   // halfway: 255 * 128 / 256 = 127.5
            {TextureAddress::clamp, 0.375f, 0.5f, 64},  // weight 64: 63.75
            {TextureAddress::clamp, 0.3f, 0.5f, 26},    // weight round(25.6) = 26: 25.9
            {TextureAddress::clamp, 0.0f, 0.5f, 0},     // left of texel 0's centre: clamped
            {TextureAddress::wrap, 0.0f, 0.5f, 128},    // texel 1 wraps in from the left
            {TextureAddress::mirror, 1.0f, 0.5f, 255},  // texel 1 mirrored beside itself
    };
    TestDevice t(1, 1);
    t.use2DStates();
    const Ref<Texture> row = t.makeTexture(2, 1, Format::x8r8g8b8, {grey(0), grey(255)});
    t.device().SetTexture(0, row.get());
    setFilter(t.device(), TextureFilter::linear);
    for (const FilterCase& c : cases) {
        setAddress(t.device(), c.mode);
        t.drawRect(-0.5f, -0.5f, 0.5f, 0.5f, c.u, c.v, c.u, c.v);
        EXPECT_EQ(red(t.pixel(0, 0)), c.expected) << "u " << c.u;
    }

    // Both axes: the middle of [[0, 100], [200, 255]] is
    // ((0 + 100) * 128 * 128 + (200 + 255) * 128 * 128 + 32768) >> 16 = 139.
    const Ref<Texture> square = t.makeTexture(2, 2, Format::x8r8g8b8, {grey(0), grey(100), grey(200), grey(255)});
    t.device().SetTexture(0, square.get());
    setAddress(t.device(), TextureAddress::clamp);
    t.drawRect(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(red(t.pixel(0, 0)), 139u);
}

// Scaled up 1.5 times, the rectangle path and the triangle path sample the same texels.
TEST(SoftwareRaster, ScaledBlitIsTheSameOnBothPaths) {
    for (const TextureFilter filter : {TextureFilter::point, TextureFilter::linear}) {
        TestDevice t(48, 48);
        t.use2DStates();
        const Ref<Texture> texture = t.makeTexture(32, 16, Format::a8r8g8b8, pattern(32, 16));
        t.device().SetTexture(0, texture.get());
        setFilter(t.device(), filter);
        t.drawRect(-0.5f, 0.5f, 47.5f, 24.5f);
        const std::vector<uint32_t> whole = t.readBack();
        t.clear(0);
        t.drawRectAsTriangles(-0.5f, 0.5f, 47.5f, 24.5f, 0, 0, 1, 1);
        EXPECT_EQ(t.readBack(), whole);
    }
}

// A batch's list of triangles, taken two by two as rectangles where they make one, draws what the
// same triangles drawn one call each draw: overlapping blended rectangles at 1:1 and scaled, a
// pair that shares no diagonal, a rotated quad, a pair of two colours, a rectangle of two
// triangles each followed by a flat one (a triangle added as a quad with its last corner
// repeated), and a lone last triangle.
TEST(SoftwareRaster, TriangleListInPairsIsTheSameAsTriangleByTriangle) {
    std::vector<TransformedVertex> list;
    const auto rect = [&list](float x0, float y0, float x1, float y1, float u1, float v1, uint32_t color) {
        list.insert(list.end(), {{x0, y0, 0, 1, color, 0, 0},
                                 {x1, y0, 0, 1, color, u1, 0},
                                 {x0, y1, 0, 1, color, 0, v1},
                                 {x1, y0, 0, 1, color, u1, 0},
                                 {x1, y1, 0, 1, color, u1, v1},
                                 {x0, y1, 0, 1, color, 0, v1}});
    };
    rect(-0.5f, -0.5f, 31.5f, 15.5f, 1, 1, 0xFFFFFFFFu);
    rect(3.5f, 2.5f, 35.5f, 18.5f, 1, 1, 0x80FF8040u);
    rect(10.25f, 6.75f, 42.5f, 30.5f, 1, 1, 0xC0FFFFFFu);
    rect(20.5f, 1.5f, 36.5f, 9.5f, 0.5f, 0.5f, 0xFFFFFFFFu);
    list.insert(list.end(), {{2, 20, 0, 1, 0xFFFFFFFFu, 0, 0},
                             {14, 20, 0, 1, 0xFFFFFFFFu, 1, 0},
                             {2, 30, 0, 1, 0xFFFFFFFFu, 0, 1},
                             {14, 20, 0, 1, 0xFFFFFFFFu, 1, 0},
                             {14, 30, 0, 1, 0xFFFFFFFFu, 1, 1},
                             {6, 24, 0, 1, 0xFFFFFFFFu, 0, 1}});
    list.insert(list.end(), {{30, 20, 0, 1, 0xFFFFFFFFu, 0, 0},
                             {40, 26, 0, 1, 0xFFFFFFFFu, 1, 0},
                             {24, 30, 0, 1, 0xFFFFFFFFu, 0, 1},
                             {40, 26, 0, 1, 0xFFFFFFFFu, 1, 0},
                             {34, 36, 0, 1, 0xFFFFFFFFu, 1, 1},
                             {24, 30, 0, 1, 0xFFFFFFFFu, 0, 1}});
    list.insert(list.end(), {{20.5f, 32.5f, 0, 1, 0xFFFF0000u, 0, 0},
                             {40.5f, 32.5f, 0, 1, 0xFFFF0000u, 1, 0},
                             {20.5f, 44.5f, 0, 1, 0xFFFF0000u, 0, 1},
                             {40.5f, 32.5f, 0, 1, 0xFF00FF00u, 1, 0},
                             {40.5f, 44.5f, 0, 1, 0xFF00FF00u, 1, 1},
                             {20.5f, 44.5f, 0, 1, 0xFF00FF00u, 0, 1}});
    const uint32_t smoke = 0x70D0D0D0u;
    list.insert(list.end(), {{25.2f, 34.6f, 0, 1, smoke, 0, 0},
                             {45.8f, 34.6f, 0, 1, smoke, 1, 0},
                             {25.2f, 47.1f, 0, 1, smoke, 0, 1},
                             {25.2f, 34.6f, 0, 1, smoke, 0, 0},
                             {25.2f, 47.1f, 0, 1, smoke, 0, 1},
                             {25.2f, 47.1f, 0, 1, smoke, 0, 1},
                             {45.8f, 34.6f, 0, 1, smoke, 1, 0},
                             {45.8f, 47.1f, 0, 1, smoke, 1, 1},
                             {25.2f, 47.1f, 0, 1, smoke, 0, 1},
                             {45.8f, 34.6f, 0, 1, smoke, 1, 0},
                             {25.2f, 47.1f, 0, 1, smoke, 0, 1},
                             {25.2f, 47.1f, 0, 1, smoke, 0, 1}});
    list.insert(
            list.end(),
            {{0, 40, 0, 1, 0xFFFFFFFFu, 0, 0}, {12, 40, 0, 1, 0xFFFFFFFFu, 1, 0}, {0, 47, 0, 1, 0xFFFFFFFFu, 0, 1}});
    for (const TextureFilter filter : {TextureFilter::point, TextureFilter::linear}) {
        TestDevice t(48, 48);
        t.use2DStates();
        blend(t.device(), Blend::srcAlpha, Blend::invSrcAlpha);
        const Ref<Texture> texture = t.makeTexture(32, 16, Format::a8r8g8b8, pattern(32, 16));
        t.device().SetTexture(0, texture.get());
        setFilter(t.device(), filter);
        t.clear(0xFF102030u);
        t.drawList(list);
        const std::vector<uint32_t> batched = t.readBack();
        t.clear(0xFF102030u);
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            t.drawList({list[i], list[i + 1], list[i + 2]});
        }
        EXPECT_EQ(t.readBack(), batched) << (filter == TextureFilter::point ? "point" : "linear");
    }
}

namespace {

double factorOf(Blend factor, int channel, const double* source, const double* destination) {
    switch (factor) {
        case Blend::zero:
            return 0;
        case Blend::one:
            return 1;
        case Blend::srcColor:
            return source[channel];
        case Blend::invSrcColor:
            return 1 - source[channel];
        case Blend::srcAlpha:
            return source[3];
        case Blend::invSrcAlpha:
            return 1 - source[3];
        case Blend::destAlpha:
            return destination[3];
        case Blend::invDestAlpha:
            return 1 - destination[3];
        case Blend::destColor:
            return destination[channel];
        case Blend::invDestColor:
            return 1 - destination[channel];
        case Blend::srcAlphaSat:
            return channel == 3 ? 1 : std::min(source[3], 1 - destination[3]);
    }
    return 0;
}

// Channels red, green, blue, alpha as fractions of 255.
std::array<double, 4> channels(uint32_t color) {
    return {((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
            (color >> 24) / 255.0};
}

uint32_t blendedByFormula(Blend sourceFactor, Blend destinationFactor, uint32_t source, uint32_t destination) {
    const std::array<double, 4> s = channels(source);
    const std::array<double, 4> d = channels(destination);
    std::array<uint32_t, 4> out{};
    for (int c = 0; c < 4; ++c) {
        const double value = s[c] * factorOf(sourceFactor, c, s.data(), d.data()) +
                             d[c] * factorOf(destinationFactor, c, s.data(), d.data());
        out[static_cast<size_t>(c)] = static_cast<uint32_t>(std::lround(std::min(value, 1.0) * 255));
    }
    return colorArgb(out[3], out[0], out[1], out[2]);
}

}  // namespace

// Every pair of the eleven blend factors, on a target with alpha and on one without (where the
// destination's alpha reads as 1 and the result's alpha is not kept).
TEST(SoftwareRaster, EveryBlendFactorPairMatchesItsFormula) {
    const uint32_t source = colorArgb(0x60, 0xC8, 0x50, 0x10);
    const uint32_t destination = colorArgb(0x90, 0x40, 0xA0, 0xF0);
    for (const Format format : {Format::a8r8g8b8, Format::x8r8g8b8}) {
        TestDevice t(2, 2, format);
        t.use2DStates();
        for (uint32_t s = 1; s <= 11; ++s) {
            for (uint32_t d = 1; d <= 11; ++d) {
                t.clear(destination);
                blend(t.device(), static_cast<Blend>(s), static_cast<Blend>(d));
                t.drawRect(-0.5f, -0.5f, 1.5f, 1.5f, 0, 0, 0, 0, source);
                const uint32_t shownDestination = format == Format::x8r8g8b8 ? destination | 0xFF000000u : destination;
                uint32_t expected =
                        blendedByFormula(static_cast<Blend>(s), static_cast<Blend>(d), source, shownDestination);
                if (format == Format::x8r8g8b8) {
                    expected |= 0xFF000000u;
                }
                EXPECT_EQ(t.pixel(1, 1), expected) << "factors " << s << ", " << d;
            }
        }
    }
}

TEST(SoftwareRaster, AlphaBlendingWorkedValues) {
    TestDevice t(2, 1, Format::a8r8g8b8);
    t.use2DStates();
    blend(t.device(), Blend::srcAlpha, Blend::invSrcAlpha);
    t.clear(colorArgb(255, 0, 0, 0));
    t.drawRect(-0.5f, -0.5f, 1.5f, 0.5f, 0, 0, 0, 0, colorArgb(0x80, 255, 255, 255));
    // 255 * 128 / 255 = 128; alpha 128 * 128 / 255 + 255 * 127 / 255 = 64.25 + 127 = 191.25.
    EXPECT_EQ(t.pixel(0, 0), colorArgb(191, 128, 128, 128));
    // Additive with its alpha: 100 + 200 * 0x40 / 255 = 150.2.
    blend(t.device(), Blend::srcAlpha, Blend::one);
    t.clear(colorArgb(255, 100, 100, 100));
    t.drawRect(-0.5f, -0.5f, 1.5f, 0.5f, 0, 0, 0, 0, colorArgb(0x40, 200, 0, 255));
    EXPECT_EQ(t.pixel(1, 0), colorArgb(255, 150, 100, 164));
}

// Everything drawn stays inside the viewport (and the scissor rectangle when it is on), for
// vertices already on the screen as for transformed ones; so does Clear.
TEST(SoftwareRaster, ViewportAndScissorBoundDrawingAndClearing) {
    TestDevice t(16, 16);
    Device& device = t.device();
    t.use2DStates();
    t.clear(0);
    const Viewport viewport{4, 2, 8, 10, 0, 1};
    ASSERT_EQ(device.SetViewport(&viewport), Result::ok);
    ASSERT_EQ(device.Clear(0, nullptr, clear::target, 0xFF0000FFu, 1, 0), Result::ok);
    const auto insideViewport = [](uint32_t x, uint32_t y) {
        return x >= 4 && x < 12 && y >= 2 && y < 12;
    };
    std::vector<uint32_t> pixels = t.readBack();
    for (uint32_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(pixels[i], insideViewport(i % 16, i / 16) ? 0xFF0000FFu : 0xFF000000u) << i;
    }

    const platform::Rect scissor{0, 0, 6, 16};
    device.SetScissorRect(&scissor);
    device.SetRenderState(RenderState::scissorTestEnable, kTrue);
    t.drawRect(-100, -100, 100, 100, 0, 0, 0, 0, 0xFFFF0000u);
    // Transformed vertices through an identity view: clip space covers the viewport.
    device.SetRenderState(RenderState::scissorTestEnable, kFalse);
    const std::vector<ModelVertex> band{
            {-5, 0.1f, 0, 0xFF00FF00u}, {5, 0.1f, 0, 0xFF00FF00u}, {-5, -5, 0, 0xFF00FF00u}, {5, -5, 0, 0xFF00FF00u}};
    device.SetFVF(kModelFvf);
    ASSERT_EQ(device.BeginScene(), Result::ok);
    ASSERT_EQ(device.DrawPrimitiveUP(PrimitiveType::triangleStrip, 2, band.data(), sizeof(ModelVertex)), Result::ok);
    ASSERT_EQ(device.EndScene(), Result::ok);
    pixels = t.readBack();
    for (uint32_t i = 0; i < pixels.size(); ++i) {
        const uint32_t x = i % 16;
        const uint32_t y = i / 16;
        uint32_t expected = 0xFF000000u;
        if (insideViewport(x, y)) {
            // y 0.1 in clip space lies at 2 + (1 - 0.1) * 5 = 6.5 on the screen.
            expected = y >= 7 ? 0xFF00FF00u : (x < 6 ? 0xFFFF0000u : 0xFF0000FFu);
        }
        EXPECT_EQ(pixels[i], expected) << x << "," << y;
    }
}

TEST(SoftwareRaster, SixteenBitTargetsNarrowWhatTheyStore) {
    TestDevice t(4, 1, Format::r5g6b5);
    t.use2DStates();
    t.clear(colorArgb(255, 0xFF, 0x80, 0x40));
    // 5, 6 and 5 bits kept, widened again by repeating the top bits.
    EXPECT_EQ(t.pixel(0, 0), colorArgb(255, 0xFF, 0x82, 0x42));
    blend(t.device(), Blend::srcAlpha, Blend::invSrcAlpha);
    t.drawRect(-0.5f, -0.5f, 3.5f, 0.5f, 0, 0, 0, 0, colorArgb(0x80, 0, 0, 0xFF));
    // red 255 * 127 / 255 = 127 -> 15 -> 123; green 130 * 127 / 255 = 64.7 -> 16 -> 65;
    // blue (66 * 127 + 255 * 128) / 255 = 160.9 -> 20 -> 165.
    EXPECT_EQ(t.pixel(3, 0), colorArgb(255, 123, 65, 165));

    TestDevice argb(1, 1, Format::a4r4g4b4);
    argb.clear(colorArgb(0x7F, 0x12, 0x34, 0xFF));
    EXPECT_EQ(argb.pixel(0, 0), colorArgb(0x77, 0x11, 0x33, 0xFF));
}

// Stage 0 multiplies texture and vertex colour; no texture reads white; a texture without alpha
// reads opaque; stage 1 can take the alpha of a second texture (the masked blit's set-up).
TEST(SoftwareRaster, TextureStagesCombineTexelsAndColours) {
    TestDevice t(1, 1, Format::a8r8g8b8);
    Device& device = t.device();
    t.use2DStates();
    const uint32_t tint = colorArgb(128, 128, 255, 64);
    t.drawRect(-0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 1, 1, tint);
    EXPECT_EQ(t.pixel(0, 0), tint);

    const Ref<Texture> opaque = t.makeTexture(1, 1, Format::x8r8g8b8, {colorArgb(0, 255, 128, 64)});
    device.SetTexture(0, opaque.get());
    t.drawRect(-0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 1, 1, tint);
    // 255*128/255 = 128, 128*255/255 = 128, 64*64/255 = 16.06; alpha 255*128/255 = 128.
    EXPECT_EQ(t.pixel(0, 0), colorArgb(128, 128, 128, 16));

    const Ref<Texture> picture = t.makeTexture(1, 1, Format::a8r8g8b8, {colorArgb(200, 10, 20, 30)});
    const Ref<Texture> mask = t.makeTexture(1, 1, Format::a8r8g8b8, {colorArgb(128, 255, 255, 255)});
    device.SetTexture(0, picture.get());
    device.SetTexture(1, mask.get());
    device.SetTextureStageState(1, TextureStageState::colorOp, static_cast<uint32_t>(TextureOp::selectArg1));
    device.SetTextureStageState(1, TextureStageState::colorArg1, static_cast<uint32_t>(TextureArg::current));
    device.SetTextureStageState(1, TextureStageState::alphaOp, static_cast<uint32_t>(TextureOp::modulate));
    device.SetTextureStageState(1, TextureStageState::alphaArg1, static_cast<uint32_t>(TextureArg::texture));
    device.SetTextureStageState(1, TextureStageState::alphaArg2, static_cast<uint32_t>(TextureArg::current));
    struct Masked {
        float x, y, z;
        uint32_t color;
        float u, v, mu, mv;
    };
    const Masked quad[] = {{-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, 0, 0, 0},
                           {0.5f, -0.5f, 0, 0xFFFFFFFFu, 1, 0, 1, 0},
                           {-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 1, 0, 1},
                           {0.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 1, 1, 1}};
    device.SetFVF(fvf::xyzrhw | fvf::diffuse | fvf::tex2);
    // The pre-transformed layout has an rhw after z: build it with rhw 1.
    struct MaskedTransformed {
        float x, y, z, rhw;
        uint32_t color;
        float u, v, mu, mv;
    };
    MaskedTransformed vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {quad[i].x, quad[i].y, 0, 1, quad[i].color, quad[i].u, quad[i].v, quad[i].mu, quad[i].mv};
    }
    ASSERT_EQ(device.BeginScene(), Result::ok);
    ASSERT_EQ(device.DrawPrimitiveUP(PrimitiveType::triangleStrip, 2, vertices, sizeof(MaskedTransformed)), Result::ok);
    ASSERT_EQ(device.EndScene(), Result::ok);
    // The colour stays the picture's; alpha 200 * 128 / 255 = 100.4.
    EXPECT_EQ(t.pixel(0, 0), colorArgb(100, 10, 20, 30));
}

// Vertex colours blend across a primitive: each pixel takes the colour at its centre.
TEST(SoftwareRaster, ColoursAreInterpolatedAtPixelCentres) {
    TestDevice t(4, 2);
    t.use2DStates();
    const uint32_t black = 0xFF000000u;
    const uint32_t red = 0xFFFF0000u;
    for (const bool whole : {true, false}) {
        t.clear(0);
        const std::vector<TransformedVertex> left{
                {-0.5f, -0.5f, 0, 1, black}, {3.5f, -0.5f, 0, 1, red}, {-0.5f, 1.5f, 0, 1, black}};
        const std::vector<TransformedVertex> right{
                {3.5f, -0.5f, 0, 1, red}, {3.5f, 1.5f, 0, 1, red}, {-0.5f, 1.5f, 0, 1, black}};
        if (whole) {
            t.drawStrip({left[0], left[1], left[2], right[1]});
        } else {
            t.drawList(left);
            t.drawList(right);
        }
        // Red at pixel x is 255 * (x + 0.5) / 4: 31.9, 95.6, 159.4, 223.1.
        const std::vector<uint32_t> pixels = t.readBack();
        for (uint32_t y = 0; y < 2; ++y) {
            EXPECT_EQ(std::vector<uint32_t>(pixels.begin() + y * 4, pixels.begin() + y * 4 + 4),
                      (std::vector<uint32_t>{0xFF200000u, 0xFF600000u, 0xFF9F0000u, 0xFFDF0000u}))
                    << (whole ? "strip" : "list") << " row " << y;
        }
    }
}

// Where the vertices' 1/w differ, texture coordinates are interpolated in perspective.
TEST(SoftwareRaster, PerspectiveCorrectInterpolation) {
    TestDevice t(8, 1);
    t.use2DStates();
    std::vector<uint32_t> ramp;
    for (uint32_t i = 0; i < 256; ++i) {
        ramp.push_back(grey(i));
    }
    const Ref<Texture> texture = t.makeTexture(256, 1, Format::x8r8g8b8, ramp);
    t.device().SetTexture(0, texture.get());
    // u runs from 0 at the left (w 1) to 1 at the right (w 4). At pixel 4 the screen fraction is
    // s = 4.5 / 8, and u = (s / 4) / ((1 - s) + s / 4) = 0.2432: texel 62 (not 144, as it would be
    // interpolated plainly).
    t.drawStrip({{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                 {7.5f, -0.5f, 0, 0.25f, 0xFFFFFFFFu, 1, 0},
                 {-0.5f, 0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                 {7.5f, 0.5f, 0, 0.25f, 0xFFFFFFFFu, 1, 0}});
    EXPECT_EQ(red(t.pixel(4, 0)), 62u);
    EXPECT_EQ(red(t.pixel(0, 0)), 4u);  // s = 0.5 / 8: u = 0.0164 -> texel 4
}

TEST(SoftwareRaster, DepthTestKeepsTheNearest) {
    TestDeviceOptions options;
    options.width = 4;
    options.height = 4;
    options.autoDepth = true;
    TestDevice t(options);
    Device& device = t.device();
    t.use2DStates();
    ASSERT_EQ(device.Clear(0, nullptr, clear::target | clear::zBuffer, 0xFF000000u, 1.0f, 0), Result::ok);
    const auto quadAt = [&](float z, uint32_t color) {
        t.drawStrip({{-0.5f, -0.5f, z, 1, color},
                     {3.5f, -0.5f, z, 1, color},
                     {-0.5f, 3.5f, z, 1, color},
                     {3.5f, 3.5f, z, 1, color}});
    };
    quadAt(0.5f, 0xFFFF0000u);
    quadAt(0.7f, 0xFF00FF00u);
    EXPECT_EQ(t.pixel(2, 2), 0xFFFF0000u);
    quadAt(0.3f, 0xFF0000FFu);
    EXPECT_EQ(t.pixel(2, 2), 0xFF0000FFu);
    device.SetRenderState(RenderState::zEnable, kFalse);
    quadAt(0.9f, 0xFFFFFFFFu);
    EXPECT_EQ(t.pixel(2, 2), 0xFFFFFFFFu);
}

TEST(SoftwareRaster, CullingDropsTheChosenWinding) {
    TestDevice t(4, 4);
    Device& device = t.device();
    t.use2DStates();
    const std::vector<TransformedVertex> clockwise{{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}};
    const std::vector<TransformedVertex> counterClockwise{{0, 0, 0, 1}, {0, 4, 0, 1}, {4, 0, 0, 1}};
    struct Case {
        Cull cull;
        const std::vector<TransformedVertex>* triangle;
        bool drawn;
    };
    const Case cases[] = {{Cull::none, &clockwise, true}, {Cull::none, &counterClockwise, true},
                          {Cull::ccw, &clockwise, true},  {Cull::ccw, &counterClockwise, false},
                          {Cull::cw, &clockwise, false},  {Cull::cw, &counterClockwise, true}};
    for (const Case& c : cases) {
        t.clear(0);
        device.SetRenderState(RenderState::cullMode, static_cast<uint32_t>(c.cull));
        t.drawList(*c.triangle);
        EXPECT_EQ(t.pixel(1, 1) == 0xFFFFFFFFu, c.drawn) << static_cast<int>(c.cull);
    }
}

TEST(SoftwareRaster, PointsAndLinesCoverTheirPixels) {
    // Lines along a row, down a column, backwards, at a slope and of length 0, with the end pixel
    // (the device's default, as in Direct3D 9) and without it.
    struct Case {
        const char* name;
        TransformedVertex from;
        TransformedVertex to;
        std::vector<std::pair<uint32_t, uint32_t>> pixels;  // with the end pixel; the last one is the end's
    };
    const std::vector<Case> cases = {
            {"row", {1, 6, 0, 1}, {6, 6, 0, 1}, {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}},
            {"column", {5, 1, 0, 1}, {5, 4, 0, 1}, {{5, 1}, {5, 2}, {5, 3}, {5, 4}}},
            {"backwards", {4, 2, 0, 1}, {1, 2, 0, 1}, {{4, 2}, {3, 2}, {2, 2}, {1, 2}}},
            {"slope", {0, 0, 0, 1}, {4, 2, 0, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
            {"length 0", {3, 3, 0, 1}, {3, 3, 0, 1}, {{3, 3}}},
    };
    for (const bool lastPixel : {true, false}) {
        for (const Case& c : cases) {
            TestDevice t(8, 8);
            Device& device = t.device();
            t.use2DStates();
            if (!lastPixel) {
                ASSERT_EQ(device.SetRenderState(RenderState::lastPixel, kFalse), Result::ok);
            }
            t.clear(0);
            const TransformedVertex line[] = {c.from, c.to};
            device.SetFVF(kTransformedFvf);
            ASSERT_EQ(device.BeginScene(), Result::ok);
            ASSERT_EQ(device.DrawPrimitiveUP(PrimitiveType::lineList, 1, line, sizeof(TransformedVertex)), Result::ok);
            ASSERT_EQ(device.EndScene(), Result::ok);
            const std::vector<uint32_t> pixels = t.readBack();
            std::vector<std::pair<uint32_t, uint32_t>> expected = c.pixels;
            if (!lastPixel) {
                expected.pop_back();
            }
            for (uint32_t y = 0; y < 8; ++y) {
                for (uint32_t x = 0; x < 8; ++x) {
                    const bool lit = std::find(expected.begin(), expected.end(), std::pair{x, y}) != expected.end();
                    EXPECT_EQ(pixels[y * 8 + x], lit ? 0xFFFFFFFFu : 0xFF000000u)
                            << c.name << (lastPixel ? " with" : " without") << " the end pixel at " << x << "," << y;
                }
            }
        }
    }

    // A point covers the pixel whose centre is nearest; halves go up and left.
    TestDevice t(8, 8);
    Device& device = t.device();
    t.use2DStates();
    t.clear(0);
    const TransformedVertex points[] = {{3, 4, 0, 1}, {2.5f, 2.5f, 0, 1}, {-3, 1, 0, 1}};
    device.SetFVF(kTransformedFvf);
    ASSERT_EQ(device.BeginScene(), Result::ok);
    ASSERT_EQ(device.DrawPrimitiveUP(PrimitiveType::pointList, 3, points, sizeof(TransformedVertex)), Result::ok);
    ASSERT_EQ(device.EndScene(), Result::ok);
    const std::vector<uint32_t> pixels = t.readBack();
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            const bool lit = (x == 3 && y == 4) || (x == 2 && y == 2);
            EXPECT_EQ(pixels[y * 8 + x], lit ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    }
}

// Positions that are not numbers or lie absurdly far away never reach an integer conversion:
// such triangles are dropped or clipped, and a huge one still fills the screen exactly.
TEST(SoftwareRaster, HostilePositionsAreDroppedOrClipped) {
    TestDevice t(8, 8);
    t.use2DStates();
    t.clear(0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    t.drawList({{nan, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}});
    t.drawList({{0, 0, 0, 1}, {infinity, 0, 0, 1}, {0, 4, 0, 1}});
    t.drawList({{0, 0, 0, 0}, {4, 0, 0, 1}, {0, 4, 0, 1}});  // rhw 0
    t.drawRect(-0.5f, -0.5f, 7.5f, 7.5f, nan, infinity, -infinity, 1e30f);
    EXPECT_EQ(t.pixel(0, 0), 0xFF000000u + (t.pixel(0, 0) & 0xFFFFFF)) << "sampling junk reads something";
    t.clear(0);
    t.drawList({{-1e30f, -1e30f, 0, 1}, {1e30f, -1e30f, 0, 1}, {0, 1e30f, 0, 1}});
    t.drawList({{-3e7f, -3e7f, 0, 1}, {3e7f, -3e7f, 0, 1}, {0, 3e7f, 0, 1}});
    const std::vector<uint32_t> pixels = t.readBack();
    for (uint32_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(pixels[i], 0xFFFFFFFFu) << i;
    }
}

// With lighting on, colours come from the lights and the material: a vertex without a normal
// gets only the ambient part (black by default), which is what a caller that forgets to turn
// lighting off sees.
TEST(SoftwareRaster, LightingColoursFromMaterialAndLights) {
    TestDevice t(2, 2);
    Device& device = t.device();
    device.SetRenderState(RenderState::cullMode, static_cast<uint32_t>(Cull::none));
    const std::vector<ModelVertex> quad{
            {-1, 1, 0, 0xFFFFFFFFu}, {1, 1, 0, 0xFFFFFFFFu}, {-1, -1, 0, 0xFFFFFFFFu}, {1, -1, 0, 0xFFFFFFFFu}};
    device.SetFVF(kModelFvf);
    ASSERT_EQ(device.BeginScene(), Result::ok);
    device.DrawPrimitiveUP(PrimitiveType::triangleStrip, 2, quad.data(), sizeof(ModelVertex));
    ASSERT_EQ(device.EndScene(), Result::ok);
    EXPECT_EQ(t.pixel(0, 0), 0xFF000000u);

    struct Lit {
        float x, y, z, nx, ny, nz, u, v;
    };
    const Lit lit[] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0},
                       {1, 1, 0.5f, 0, 0, -1, 0, 0},
                       {-1, -1, 0.5f, 0, 0, -1, 0, 0},
                       {1, -1, 0.5f, 0, 0, -1, 0, 0}};
    Light light;
    light.type = LightType::directional;
    light.diffuse = ColorValue{1, 0.5f, 0.25f, 1};
    light.direction = Vector3{0, 0, 1};
    device.SetLight(0, &light);
    device.LightEnable(0, true);
    device.SetFVF(fvf::xyz | fvf::normal | fvf::tex1);
    ASSERT_EQ(device.BeginScene(), Result::ok);
    device.DrawPrimitiveUP(PrimitiveType::triangleStrip, 2, lit, sizeof(Lit));
    ASSERT_EQ(device.EndScene(), Result::ok);
    EXPECT_EQ(t.pixel(1, 1), colorArgb(255, 255, 128, 64));
}

// A depth buffer holds the farthest depth until something writes it, also when it was never
// cleared: only what is nearer passes a strict test.
TEST(SoftwareRaster, DepthStartsFarthestWithoutAClear) {
    TestDeviceOptions options;
    options.width = 4;
    options.height = 4;
    options.autoDepth = true;
    TestDevice t(options);
    Device& device = t.device();
    t.use2DStates();
    ASSERT_EQ(device.Clear(0, nullptr, clear::target, 0xFF000000u, 0.0f, 0), Result::ok);
    device.SetRenderState(RenderState::zEnable, 1);
    device.SetRenderState(RenderState::zFunc, static_cast<uint32_t>(Compare::less));
    const auto quadAt = [&](float z, uint32_t color) {
        t.drawStrip({{-0.5f, -0.5f, z, 1, color},
                     {3.5f, -0.5f, z, 1, color},
                     {-0.5f, 3.5f, z, 1, color},
                     {3.5f, 3.5f, z, 1, color}});
    };
    quadAt(1.0f, 0xFFFF0000u);
    EXPECT_EQ(t.pixel(1, 1), 0xFF000000u);
    quadAt(0.99f, 0xFF00FF00u);
    EXPECT_EQ(t.pixel(1, 1), 0xFF00FF00u);
}

}  // namespace software_raster_test

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"

// A rectangle along the pixel axes takes the device's rectangle path, which skips work where the
// outcome is known: texels that land unchanged are copied row by row (an opaque row blended is a
// copy), a picture faded to alpha 0 leaves the frame as it was, a tint multiplies whole rows at
// once. Each must give what the same rectangle drawn as two triangles gives pixel by pixel.
namespace software_quad_shortcuts_test {

using namespace d3dtest;

namespace {

constexpr uint32_t kWidth = 40;
constexpr uint32_t kHeight = 24;
constexpr uint32_t kSide = 13;

enum class Texels { opaque, opaqueRowsFirst, mixed };

struct ShortcutCase {
    std::string name;
    Format format = Format::a8r8g8b8;
    Texels texels = Texels::opaque;
    bool blended = true;
    Blend destination = Blend::invSrcAlpha;
    uint32_t color = 0xFFFFFFFFu;
};

std::ostream& operator<<(std::ostream& out, const ShortcutCase& c) {
    return out << c.name;
}

// kSide x kSide texels; opaqueRowsFirst: the first rows opaque, the rest of every alpha.
std::vector<uint32_t> texelsOf(Texels kind) {
    std::mt19937 random(17);
    std::vector<uint32_t> out(size_t{kSide} * kSide);
    for (size_t i = 0; i < out.size(); ++i) {
        uint32_t texel = static_cast<uint32_t>(random());
        if (kind == Texels::opaque || (kind == Texels::opaqueRowsFirst && i < size_t{kSide} * 6)) {
            texel |= 0xFF000000u;
        } else if (random() % 3 == 0) {
            texel &= 0x00FFFFFFu;
        }
        out[i] = texel;
    }
    return out;
}

std::vector<uint32_t> drawBothWays(const ShortcutCase& c, bool asRectangle) {
    TestDevice t(kWidth, kHeight);
    t.use2DStates();
    Device& device = t.device();
    // A frame of other pixels under the picture.
    const Ref<Texture> under = t.makeTexture(kSide, kSide, Format::x8r8g8b8, texelsOf(Texels::opaque));
    device.SetTexture(0, under.get());
    t.drawRect(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0.3f, 0.2f, 1.1f, 0.9f);
    const Ref<Texture> texture = t.makeTexture(kSide, kSide, c.format, texelsOf(c.texels));
    device.SetTexture(0, texture.get());
    if (c.blended) {
        device.SetRenderState(RenderState::alphaBlendEnable, kTrue);
        device.SetRenderState(RenderState::srcBlend, static_cast<uint32_t>(Blend::srcAlpha));
        device.SetRenderState(RenderState::destBlend, static_cast<uint32_t>(c.destination));
    }
    const float x0 = 6.5f;
    const float y0 = 4.5f;
    const float x1 = x0 + kSide;
    const float y1 = y0 + kSide;
    if (asRectangle) {
        t.drawRect(x0, y0, x1, y1, 0, 0, 1, 1, c.color);
    } else {
        t.drawRectAsTriangles(x0, y0, x1, y1, 0, 0, 1, 1, c.color);
    }
    return t.readBack();
}

class SoftwareQuadShortcuts : public ::testing::TestWithParam<ShortcutCase> {};

}  // namespace

TEST_P(SoftwareQuadShortcuts, SameAsTheTrianglePath) {
    const ShortcutCase& c = GetParam();
    const std::vector<uint32_t> rectangle = drawBothWays(c, true);
    const std::vector<uint32_t> triangles = drawBothWays(c, false);
    expectSamePixels(rectangle, triangles, kWidth);
}

INSTANTIATE_TEST_SUITE_P(
        Cases, SoftwareQuadShortcuts,
        ::testing::Values(
                ShortcutCase{"blended_without_alpha", Format::x8r8g8b8},
                ShortcutCase{"blended_all_opaque", Format::a8r8g8b8, Texels::opaque},
                ShortcutCase{"blended_some_rows_opaque", Format::a8r8g8b8, Texels::opaqueRowsFirst},
                ShortcutCase{"blended_mixed", Format::a8r8g8b8, Texels::mixed},
                ShortcutCase{"copied_mixed", Format::a8r8g8b8, Texels::mixed, false},
                ShortcutCase{"faded_out", Format::a8r8g8b8, Texels::opaque, true, Blend::invSrcAlpha, 0x00FFFFFFu},
                ShortcutCase{"faded_out_additive", Format::a8r8g8b8, Texels::mixed, true, Blend::one, 0x00FFFFFFu},
                ShortcutCase{"faded_out_copied", Format::a8r8g8b8, Texels::mixed, false, Blend::invSrcAlpha,
                             0x00FFFFFFu},
                ShortcutCase{"tinted", Format::a8r8g8b8, Texels::mixed, true, Blend::invSrcAlpha, 0x7F40C0FFu},
                ShortcutCase{"tinted_without_alpha", Format::x8r8g8b8, Texels::opaque, true, Blend::invSrcAlpha,
                             0xC0808080u},
                ShortcutCase{"tinted_copied", Format::a8r8g8b8, Texels::mixed, false, Blend::invSrcAlpha,
                             0x7F40C0FFu}));

}  // namespace software_quad_shortcuts_test

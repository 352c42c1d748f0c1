#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"

// A picture laid straight over an area that already holds it, from the same picture unchanged and
// laid the same way, writes no pixel: a still screen redrawn every frame (the framework's render
// target, then that target onto the back buffer) costs no copy. Whatever changed in between (the
// target, the picture, the states, where it lands) must be drawn as if anew.
namespace software_area_copy_test {

using namespace d3dtest;
using platform::Rect;

namespace {

constexpr uint32_t kWidth = 48;
constexpr uint32_t kHeight = 32;
constexpr uint32_t kCleared = 0xFF2040A0u;

std::vector<uint32_t> opaqueTexels(uint32_t width, uint32_t height, uint32_t seed) {
    std::vector<uint32_t> out = mixedTexels(width, height, seed);
    for (uint32_t& texel : out) {
        texel |= 0xFF000000u;
    }
    return out;
}

// How the picture is laid: over the whole screen or a middle part of it, texel for pixel.
struct Laying {
    bool whole = true;
    float shift = 0;
    uint32_t color = 0xFFFFFFFFu;
};

struct Scene {
    TestDevice t{kWidth, kHeight};
    Ref<Texture> picture;
    Ref<Texture> other;

    Scene() {
        t.use2DStates();
        picture = t.makeTexture(kWidth, kHeight, Format::a8r8g8b8, opaqueTexels(kWidth, kHeight, 3));
        other = t.makeTexture(8, 8, Format::x8r8g8b8, opaqueTexels(8, 8, 4));
        t.device().SetTexture(0, picture.get());
    }

    void lay(const Laying& laying, bool asTriangles) {
        const float x0 = laying.whole ? 0 : 8;
        const float y0 = laying.whole ? 0 : 4;
        const float x1 = laying.whole ? kWidth : 40;
        const float y1 = laying.whole ? kHeight : 28;
        const float u0 = x0 / kWidth;
        const float v0 = y0 / kHeight;
        const float u1 = x1 / kWidth;
        const float v1 = y1 / kHeight;
        const float s = laying.shift - 0.5f;
        if (asTriangles) {
            t.drawRectAsTriangles(x0 + s, y0 + s, x1 + s, y1 + s, u0, v0, u1, v1, laying.color);
        } else {
            t.drawRect(x0 + s, y0 + s, x1 + s, y1 + s, u0, v0, u1, v1, laying.color);
        }
    }
};

void blend(Device& device, Blend source, Blend destination) {
    device.SetRenderState(RenderState::alphaBlendEnable, kTrue);
    device.SetRenderState(RenderState::srcBlend, static_cast<uint32_t>(source));
    device.SetRenderState(RenderState::destBlend, static_cast<uint32_t>(destination));
}

// What happens between the two layings.
struct Change {
    std::string name;
    std::function<void(Scene&, Laying&)> apply;
};

std::ostream& operator<<(std::ostream& out, const Change& c) {
    return out << c.name;
}

// Lays the picture, applies the change and lays it again, the second time as the rectangle the
// shortcut sees or as two triangles it never sees; the frame it leaves.
std::vector<uint32_t> layTwice(const Change& change, bool whole, bool secondAsTriangles) {
    Scene scene;
    Laying laying;
    laying.whole = whole;
    scene.t.clear(0xFF000000u);
    scene.lay(laying, false);
    change.apply(scene, laying);
    scene.lay(laying, secondAsTriangles);
    return scene.t.readBack();
}

class SoftwareAreaCopy : public ::testing::TestWithParam<Change> {};

}  // namespace

TEST_P(SoftwareAreaCopy, ALayingAfterAChangeShowsWhatItWouldDrawAnew) {
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "over the whole screen" : "over a middle part");
        expectSamePixels(layTwice(GetParam(), whole, false), layTwice(GetParam(), whole, true), kWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftwareAreaCopy,
                         ::testing::Values(Change{"nothing",
                                                  [](Scene&, Laying&) {
                                                  }},
                                           Change{"cleared",
                                                  [](Scene& s, Laying&) {
                                                      s.t.clear(kCleared);
                                                  }},
                                           Change{"cleared_in_part",
                                                  [](Scene& s, Laying&) {
                                                      const Rect part{4, 2, 20, 30};
                                                      s.t.device().Clear(1, &part, clear::target, kCleared, 1, 0);
                                                  }},
                                           Change{"another_picture_drawn_over_it",
                                                  [](Scene& s, Laying&) {
                                                      s.t.device().SetTexture(0, s.other.get());
                                                      s.t.drawRect(10.5f, 6.5f, 20.5f, 16.5f);
                                                      s.t.device().SetTexture(0, s.picture.get());
                                                  }},
                                           Change{"picture_changed",
                                                  [](Scene& s, Laying&) {
                                                      LockedRect locked;
                                                      const Rect part{10, 6, 14, 9};
                                                      ASSERT_EQ(s.picture->LockRect(0, &locked, &part, 0), Result::ok);
                                                      for (int32_t y = 0; y < 3; ++y) {
                                                          auto* const row = reinterpret_cast<uint32_t*>(
                                                                  static_cast<uint8_t*>(locked.bits) +
                                                                  y * locked.pitch);
                                                          std::fill_n(row, 4, 0xFFFF00FFu);
                                                      }
                                                      ASSERT_EQ(s.picture->UnlockRect(0), Result::ok);
                                                  }},
                                           Change{"tinted",
                                                  [](Scene&, Laying& laying) {
                                                      laying.color = 0xFFC08040u;
                                                  }},
                                           Change{"blended_additively",
                                                  [](Scene& s, Laying&) {
                                                      blend(s.t.device(), Blend::one, Blend::one);
                                                  }},
                                           Change{"blended_over",
                                                  [](Scene& s, Laying&) {
                                                      blend(s.t.device(), Blend::srcAlpha, Blend::invSrcAlpha);
                                                  }},
                                           Change{"moved_a_pixel",
                                                  [](Scene&, Laying& laying) {
                                                      laying.shift = 1;
                                                  }},
                                           Change{"clipped_by_a_smaller_viewport",
                                                  [](Scene& s, Laying&) {
                                                      const Viewport viewport{2, 2, 40, 24, 0, 1};
                                                      s.t.device().SetViewport(&viewport);
                                                  }},
                                           Change{"linear_filtering", [](Scene& s, Laying& laying) {
                                                      s.t.device().SetSamplerState(
                                                              0, SamplerState::magFilter,
                                                              static_cast<uint32_t>(TextureFilter::linear));
                                                      laying.shift = 0.5f;
                                                  }}));

// The framework's frame at rest: the picture laid over the screen's part of a render target larger
// than the screen (cleared whole once, when it was made), then that part laid onto the back buffer,
// cleared first. Done again with nothing changed, neither the target's pixels nor the back
// buffer's are written, and both still show the picture.
TEST(SoftwareAreaCopyStill, AStillFrameThroughARenderTargetWritesNoPixel) {
    Scene scene;
    Device& device = scene.t.device();
    Ref<Texture> target;
    ASSERT_EQ(device.CreateTexture(64, 64, 1, usage::renderTarget, Format::x8r8g8b8, Pool::defaultPool, target.put(),
                                   nullptr),
              Result::ok);
    Ref<Surface> targetLevel;
    ASSERT_EQ(target->GetSurfaceLevel(0, targetLevel.put()), Result::ok);
    Ref<Surface> backBuffer;
    ASSERT_EQ(device.GetBackBuffer(0, 0, BackBufferType::mono, backBuffer.put()), Result::ok);

    ASSERT_EQ(device.SetRenderTarget(0, targetLevel.get()), Result::ok);
    scene.t.clear(kCleared);
    const auto frame = [&] {
        ASSERT_EQ(device.SetRenderTarget(0, targetLevel.get()), Result::ok);
        device.SetTexture(0, scene.picture.get());
        scene.lay(Laying{}, false);
        ASSERT_EQ(device.SetRenderTarget(0, backBuffer.get()), Result::ok);
        scene.t.clear(0xFF000000u);
        device.SetTexture(0, target.get());
        scene.t.drawRect(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0, 0, kWidth / 64.0f, kHeight / 64.0f);
    };
    frame();
    const uint64_t targetStamp = targetLevel->getContentStamp();
    const uint64_t backStamp = backBuffer->getContentStamp();
    frame();
    EXPECT_EQ(targetLevel->getContentStamp(), targetStamp);
    EXPECT_EQ(backBuffer->getContentStamp(), backStamp);

    const std::vector<uint32_t> expected = opaqueTexels(kWidth, kHeight, 3);
    expectSamePixels(scene.t.readBack(), expected, kWidth);
    const std::vector<uint32_t> inTarget = scene.t.readBack(targetLevel.get());
    ASSERT_EQ(inTarget.size(), size_t{64} * 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const uint32_t want = x < kWidth && y < kHeight ? expected[y * kWidth + x] : kCleared;
            ASSERT_EQ(inTarget[y * 64 + x], want) << x << "," << y;
        }
    }

    // A change of the picture reaches both again.
    LockedRect locked;
    ASSERT_EQ(scene.picture->LockRect(0, &locked, nullptr, 0), Result::ok);
    *static_cast<uint32_t*>(locked.bits) = 0xFF123456u;
    ASSERT_EQ(scene.picture->UnlockRect(0), Result::ok);
    frame();
    EXPECT_EQ(scene.t.pixel(0, 0), 0xFF123456u);
}

}  // namespace software_area_copy_test

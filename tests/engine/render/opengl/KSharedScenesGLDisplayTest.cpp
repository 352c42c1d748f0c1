#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GlTestWindow.h"
#include "support/RenderScenes.h"

// The shared pixel scenes on OpenGL, the same as the Direct3D back ends draw.

namespace {

// The OpenGL test window as a scene surface: the back buffer read with the alpha set opaque, as
// the screen shows it.
class GlSceneSurface final : public SceneSurface {
public:
    GlSceneSurface(int32_t width, int32_t height) : test(width, height) {}

    bool isOpen() const { return test.isOpen(); }
    KWindow& window() override { return test.window(); }
    void clear(float r, float g, float b, float a) override { test.clear(r, g, b, a); }
    std::vector<uint32_t> read(int32_t x, int32_t y, int32_t width, int32_t height) override {
        std::vector<uint32_t> pixels = test.read(x, y, width, height);
        for (uint32_t& pixel : pixels) {
            pixel |= 0xFF000000u;
        }
        return pixels;
    }

private:
    GlTestWindow test;
};

class KSharedScenesGLDisplay : public testing::TestWithParam<PixelScene> {};

}  // namespace

TEST_P(KSharedScenesGLDisplay, DrawsTheExpectedPixels) {
    const PixelScene& scene = GetParam();
    GlSceneSurface surface(scene.width, scene.height);
    ASSERT_TRUE(surface.isOpen());
    EXPECT_EQ(countSceneMismatches(surface, scene), 0);
}

INSTANTIATE_TEST_SUITE_P(AllScenes, KSharedScenesGLDisplay, testing::ValuesIn(allPixelScenes()),
                         [](const testing::TestParamInfo<PixelScene>& info) { return sceneTestName(info.param); });

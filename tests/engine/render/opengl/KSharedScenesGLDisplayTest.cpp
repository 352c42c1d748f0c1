#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GlSceneSurface.h"
#include "support/RenderScenes.h"

// The shared pixel scenes on OpenGL, the same as the Direct3D back ends draw.

namespace {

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

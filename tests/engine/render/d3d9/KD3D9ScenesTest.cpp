#include <string>

#include <gtest/gtest.h>

#include "support/D3D9TestWindow.h"
#include "support/RenderScenes.h"

// The shared pixel scenes on the software device, read back through the window's own capture.

namespace {

class KD3D9Scenes : public testing::TestWithParam<PixelScene> {};

}  // namespace

TEST_P(KD3D9Scenes, DrawsTheExpectedPixels) {
    const PixelScene& scene = GetParam();
    D3D9TestWindow test(scene.width, scene.height);
    ASSERT_TRUE(test.isOpen());
    EXPECT_EQ(countSceneMismatches(test, scene), 0);
}

INSTANTIATE_TEST_SUITE_P(AllScenes, KD3D9Scenes, testing::ValuesIn(allPixelScenes()),
                         [](const testing::TestParamInfo<PixelScene>& info) { return sceneTestName(info.param); });

#include <gtest/gtest.h>

#include "support/D3D9TestWindow.h"
#include "support/RenderScenes.h"

// The shared pixel scenes on the Direct3D 8 window, read back through its own capture.

namespace {

class KD3DScenes : public testing::TestWithParam<PixelScene> {};

}  // namespace

TEST_P(KD3DScenes, DrawsTheExpectedPixels) {
    const PixelScene& scene = GetParam();
    D3D9TestWindow::Options options;
    options.width = scene.width;
    options.height = scene.height;
    options.direct3D8 = true;
    D3D9TestWindow test(options);
    ASSERT_TRUE(test.isOpen());
    EXPECT_EQ(countSceneMismatches(test, scene), 0);
}

INSTANTIATE_TEST_SUITE_P(AllScenes, KD3DScenes, testing::ValuesIn(allPixelScenes()),
                         [](const testing::TestParamInfo<PixelScene>& info) { return sceneTestName(info.param); });

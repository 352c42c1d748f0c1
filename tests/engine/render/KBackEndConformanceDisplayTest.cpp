#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KText.h"
#include "engine/core/KTextGlyph.h"
#include "engine/core/KTrueText.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "support/D3D9TestWindow.h"
#include "support/GlSceneSurface.h"
#include "support/RenderScenes.h"

// One rendering across the back ends: every shared pixel scene, and text through a bitmap font and
// a TrueType face, drawn by Direct3D 9, Direct3D 8 and OpenGL, and the frames compared pixel by
// pixel.
// - Direct3D 8 and Direct3D 9 draw on the same software device with the same algorithms: their
//   frames are equal to the last bit, everywhere.
// - OpenGL (Mesa) is within 2 per channel of Direct3D 9, over the area each scene checks (or the
//   whole frame for text): its filtering and blending round in their own way.
// The scenes hold the pixel rules every back end follows: shapes cover the pixels whose centres
// they hold (top-left rule), in games and render targets of any size and at any zoom of a blit or
// of the view; enlarged texels split within a pixel of where they belong; lines and points cover
// the pixels their ends name, both ends. Full-screen placement is checked on the X server itself
// (tests/e2e/FullScreenDisplayTest.cpp).
// Differences the back ends make on purpose are left out of the scenes, and so of this suite:
// untextured draws and stretched blits with alpha 0 or less (OpenGL draws nothing, Direct3D
// draws), kind-0 batches (OpenGL puts them through
// the view, Direct3D takes them as screen pixels), an empty flush (OpenGL ends the batch, Direct3D
// keeps it), and everything outside drawing: Alt+Enter, the frame cap, vertical sync, stepping
// aside in full screen and the back-buffer capture.

namespace {

constexpr int32_t kRoundingTolerance = 2;

// A bitmap font of four glyphs on one page of pattern pixels.
void drawBitmapText(SceneSurface&) {
    static const KTextGlyph glyphs[] = {{'A', 0, 0, 7, 11, 9, 12},
                                        {'B', 8, 0, 15, 11, 9, 12},
                                        {'C', 16, 0, 23, 11, 9, 12},
                                        {' ', 24, 0, 27, 11, 5, 12},
                                        {}};
    static const ScenePixels pixels(32, 16, [](int32_t x, int32_t y) {
        return (x + y) % 3 == 0 ? 0x00000000u : scenePattern(x, y) | 0xFF000000u;
    });
    const std::unique_ptr<KGraphic> page(KEngineRender::createGraphic());
    ASSERT_TRUE(page->createFromPixels(pixels.words.data(), pixels.width, pixels.height, true, true, false, nullptr));
    KText face;
    face.setGlyphTable(glyphs);
    face.setPage(0, page.get());
    face.setColor(1, 0.75f, 0.5f, 1);
    face.drawString(std::string_view("ABC CBA"), 3, 4, 0);
    face.drawString(std::string_view("BAC"), 10, 30, 1);
}

// A TrueType face (DejaVu Sans) at two sizes.
void drawTrueTypeText(SceneSurface&) {
    KTrueText face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(face.hasFont());
    face.setHeight(14);
    face.setColor(1, 1, 1, 1);
    face.drawString(std::string_view("Vellmarsh 0123"), 2, 2, 0);
    face.setHeight(20);
    face.setColor(0.25f, 1, 0.5f, 0.75f);
    face.drawString(std::string_view("Marsh"), 4, 30, 0);
}

std::vector<PixelScene> conformanceScenes() {
    std::vector<PixelScene> scenes = allPixelScenes();
    PixelScene bitmap;
    bitmap.name = "text through a bitmap font";
    bitmap.draw = drawBitmapText;
    scenes.push_back(bitmap);
    PixelScene trueType;
    trueType.name = "text through a TrueType face";
    trueType.width = 128;
    trueType.draw = drawTrueTypeText;
    scenes.push_back(trueType);
    for (PixelScene& scene : scenes) {
        // Text has no expected colours of its own: the whole frame is compared.
        if (!scene.expected) {
            scene.areaWidth = scene.width;
            scene.areaHeight = scene.height;
        }
    }
    return scenes;
}

std::vector<uint32_t> drawFrame(SceneSurface& surface, const PixelScene& scene) {
    surface.clear(0, 0, 0, 1);
    scene.draw(surface);
    return surface.read(0, 0, scene.width, scene.height);
}

std::vector<uint32_t> drawOnDirect3D(const PixelScene& scene, bool direct3D8) {
    D3D9TestWindow::Options options;
    options.width = scene.width;
    options.height = scene.height;
    options.direct3D8 = direct3D8;
    D3D9TestWindow test(options);
    EXPECT_TRUE(test.isOpen());
    return drawFrame(test, scene);
}

std::string describe(int32_t x, int32_t y, uint32_t actual, uint32_t expected) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%d, %d): 0x%08X against 0x%08X", x, y, actual, expected);
    return text;
}

class KBackEndConformanceDisplay : public testing::TestWithParam<PixelScene> {};

}  // namespace

TEST_P(KBackEndConformanceDisplay, BackEndsDrawTheSameFrame) {
    const PixelScene& scene = GetParam();
    const std::vector<uint32_t> direct3D9 = drawOnDirect3D(scene, false);
    const std::vector<uint32_t> direct3D8 = drawOnDirect3D(scene, true);
    std::vector<uint32_t> openGL;
    {
        GlSceneSurface surface(scene.width, scene.height);
        ASSERT_TRUE(surface.isOpen());
        openGL = drawFrame(surface, scene);
    }
    ASSERT_EQ(direct3D9.size(), direct3D8.size());
    ASSERT_EQ(direct3D9.size(), openGL.size());
    // Text has no expected colours of its own (the shared scenes are checked against theirs): it
    // must at least have drawn something, or it would agree everywhere.
    if (!scene.expected) {
        EXPECT_TRUE(
                std::any_of(direct3D9.begin(), direct3D9.end(), [](uint32_t pixel) { return pixel != rgba(0, 0, 0); }));
    }

    int32_t direct3D8Differences = 0;
    int32_t openGLDifferences = 0;
    std::string first8;
    std::string firstGL;
    for (int32_t y = 0; y < scene.height; ++y) {
        for (int32_t x = 0; x < scene.width; ++x) {
            const size_t at = static_cast<size_t>(y * scene.width + x);
            if (direct3D8[at] != direct3D9[at] && direct3D8Differences++ == 0) {
                first8 = describe(x, y, direct3D8[at], direct3D9[at]);
            }
            const bool checked = x >= scene.x && y >= scene.y && x < scene.x + scene.areaWidth &&
                                 y < scene.y + scene.areaHeight &&
                                 !(scene.eitherWay && scene.eitherWay(x - scene.x, y - scene.y));
            if (checked && !nearPixel(openGL[at], direct3D9[at], std::max(kRoundingTolerance, scene.tolerance)) &&
                openGLDifferences++ == 0) {
                firstGL = describe(x, y, openGL[at], direct3D9[at]);
            }
        }
    }
    EXPECT_EQ(direct3D8Differences, 0) << "Direct3D 8 against Direct3D 9, first at " << first8;
    EXPECT_EQ(openGLDifferences, 0) << "OpenGL against Direct3D 9, first at " << firstGL;
}

INSTANTIATE_TEST_SUITE_P(AllScenes, KBackEndConformanceDisplay, testing::ValuesIn(conformanceScenes()),
                         [](const testing::TestParamInfo<PixelScene>& info) { return sceneTestName(info.param); });

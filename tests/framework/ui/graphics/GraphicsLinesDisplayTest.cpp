#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "support/D3D9TestWindow.h"
#include "support/GlSceneSurface.h"
#include "support/WindowApp.h"

namespace graphics_lines_display_test {

// Lines and outlines of the drawing context as every back end puts them on the screen: a line
// covers the pixels its ends name and those between, an outline covers w + 1 by h + 1 pixels,
// closed, where the fill of the same rectangle starts, each pixel once.

using Lark::Color;
using Lark::Graphics;
using Lark::Point;

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 64;

struct BackEnd {
    const char* name;
    std::function<std::unique_ptr<SceneSurface>()> open;
};

std::unique_ptr<SceneSurface> openDirect3D(bool direct3D8) {
    D3D9TestWindow::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.direct3D8 = direct3D8;
    return std::make_unique<D3D9TestWindow>(options);
}

const BackEnd kBackEnds[] = {
        {"Direct3D9",
         [] {
             return openDirect3D(false);
         }},
        {"Direct3D8",
         [] {
             return openDirect3D(true);
         }},
        {"OpenGL",
         [] {
             return std::make_unique<GlSceneSurface>(kWidth, kHeight);
         }},
};

class GraphicsLinesDisplay : public testing::TestWithParam<BackEnd> {
protected:
    GraphicsLinesDisplay() : surface(GetParam().open()), app(surface->window(), kWidth, kHeight) {
        surface->clear(0, 0, 0);
    }

    // The pixels of the frame that differ from the expected colours by more than one step, with
    // the first of them described.
    std::string mismatches(const std::function<uint32_t(int32_t, int32_t)>& expected) {
        const std::vector<uint32_t> frame = surface->read(0, 0, kWidth, kHeight);
        int32_t count = 0;
        std::string first;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint32_t actual = frame[static_cast<size_t>(y * kWidth + x)];
                if (!nearPixel(actual, expected(x, y)) && count++ == 0) {
                    first = " first at " + std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        return std::to_string(count) + first;
    }

    std::unique_ptr<SceneSurface> surface;
    WindowApp app;
};

const uint32_t kBlack = rgba(0, 0, 0);

}  // namespace

TEST_P(GraphicsLinesDisplay, AnOutlineIsClosedAndOnePixelLargerThanItsFill) {
    Graphics g(nullptr);
    // Half red: a pixel drawn twice would show darker than the rest.
    g.SetColor(Color(255, 0, 0, 128));
    g.DrawRect(200, 20, 10, 5);
    g.SetColor(Color(0, 0, 255, 255));
    g.FillRect(20, 20, 10, 5);
    g.DrawRect(40, 20, 0, 0);
    EXPECT_EQ(mismatches([](int32_t x, int32_t y) {
                  const bool side = (x == 200 || x == 210) && y >= 20 && y <= 25;
                  const bool end = (y == 20 || y == 25) && x >= 200 && x <= 210;
                  if (side || end) {
                      return rgba(128, 0, 0);
                  }
                  if (x >= 20 && x < 30 && y >= 20 && y < 25) {
                      return rgba(0, 0, 255);
                  }
                  return x == 40 && y == 20 ? rgba(0, 0, 255) : kBlack;
              }),
              "0");
}

TEST_P(GraphicsLinesDisplay, ALineCoversBothItsEndsAlsoWhereTheClipCutsIt) {
    Graphics g(nullptr);
    g.SetColor(Color(0, 255, 0, 255));
    g.DrawLine(300, 20, 300, 40);
    g.DrawLine(40, 50, 10, 50);
    // Cut at the clip's last column, 255.
    g.SetClipRect(0, 0, 256, kHeight);
    g.DrawLine(240, 10, 290, 10);
    EXPECT_EQ(mismatches([](int32_t x, int32_t y) {
                  const bool column = x == 300 && y >= 20 && y <= 40;
                  const bool row = y == 50 && x >= 10 && x <= 40;
                  const bool cut = y == 10 && x >= 240 && x <= 255;
                  return column || row || cut ? rgba(0, 255, 0) : kBlack;
              }),
              "0");
}

TEST_P(GraphicsLinesDisplay, APolygonCoversThePixelsOfItsSpansOnly) {
    Graphics g(nullptr);
    g.SetColor(Color(255, 255, 0, 255));
    const Point square[] = {{100, 10}, {120, 10}, {120, 30}, {100, 30}};
    g.FillPolygon(square, 4);
    EXPECT_EQ(mismatches([](int32_t x, int32_t y) {
                  return x >= 100 && x < 120 && y >= 10 && y < 30 ? rgba(255, 255, 0) : kBlack;
              }),
              "0");
}

INSTANTIATE_TEST_SUITE_P(EveryBackEnd, GraphicsLinesDisplay, testing::ValuesIn(kBackEnds),
                         [](const testing::TestParamInfo<BackEnd>& info) { return std::string(info.param.name); });

}  // namespace graphics_lines_display_test

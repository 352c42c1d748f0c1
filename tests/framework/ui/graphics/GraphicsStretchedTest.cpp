#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/D3D9TestWindow.h"
#include "support/GlSceneSurface.h"
#include "support/WindowApp.h"

namespace graphics_stretched_test {

// A picture stretched by the drawing context into a rectangle (x, y, w, h) covers exactly the
// columns it is given: those whose centres lie in [x, x + w), a centre on the left edge counting
// and one on the right edge not. At a whole position these are the columns x to x + w - 1; at a
// half position (x = n + 0.5) they are n to n + w - 1: always w columns. Its rows, at a whole y,
// are y to y + h - 1, also for an odd h. Every width from 1 to 64 is drawn, at a whole and at a
// half position, through each stretched draw, from a picture whose width divides the widths
// evenly and from one whose does not, on each back end; the pixels covered show the picture and
// no others do. The Direct3D back ends read back exactly without a display; OpenGL draws under
// Xvfb. A mirrored draw is checked at whole positions only: at a half position its first column's
// centre lies on the picture's far edge, where the sampler reads past the picture.

using Lark::Graphics;
using Lark::LarkImage;
using Lark::Rect;
using Lark::RectD;

namespace {

constexpr int32_t kMaxWidth = 64;
// Each width draws into a band of its own, kBand rows apart, at column kLeft.
constexpr int32_t kLeft = 8;
constexpr int32_t kTop = 2;
constexpr int32_t kBand = 5;
constexpr int32_t kHeight = 3;
constexpr int32_t kFrameWidth = kLeft + kMaxWidth + 16;
constexpr int32_t kFrameHeight = kTop + kBand * kMaxWidth + 2;
constexpr int32_t kPictureHeight = 4;

constexpr uint32_t kBlack = rgba(0, 0, 0);
constexpr uint32_t kFace = rgba(224, 208, 160);

// One stretched draw of the picture into the rectangle.
struct StretchedDraw {
    const char* name;
    // Added to the band's whole x.
    double offset;
    std::function<void(Graphics&, LarkImage*, const RectD&)> draw;
};

Rect Whole(const RectD& dest) {
    return Rect{static_cast<int32_t>(dest.x), static_cast<int32_t>(dest.y), static_cast<int32_t>(dest.width),
                static_cast<int32_t>(dest.height)};
}

// A half position reaches the integer draws through the context's translation.
void AtHalf(Graphics& g, const std::function<void()>& draw) {
    g.PushState();
    g.TranslateF(0.5f, 0);
    draw();
    g.PopState();
}

Rect WholeImage(LarkImage* image) {
    return Rect{0, 0, image->GetWidth(), image->GetHeight()};
}

const StretchedDraw kDraws[] = {
        {"DrawImageStretched", 0,
         [](Graphics& g, LarkImage* image, const RectD& dest) {
             const Rect at = Whole(dest);
             g.DrawImageStretched(image, at.x, at.y, at.width, at.height);
         }},
        {"DrawImageStretched", 0.5,
         [](Graphics& g, LarkImage* image, const RectD& dest) {
             const Rect at = Whole(dest);
             AtHalf(g, [&] { g.DrawImageStretched(image, at.x, at.y, at.width, at.height); });
         }},
        {"DrawImageMirror", 0,
         [](Graphics& g, LarkImage* image, const RectD& dest) {
             g.DrawImageMirror(image, Whole(dest), WholeImage(image), true);
         }},
        {"DrawImageRectD", 0,
         [](Graphics& g, LarkImage* image, const RectD& dest) {
             g.DrawImageRectD(image, dest, RectD{0, 0, static_cast<double>(image->GetWidth()), kPictureHeight});
         }},
        {"DrawImageRectD", 0.5,
         [](Graphics& g, LarkImage* image, const RectD& dest) {
             const RectD half{dest.x + 0.5, dest.y, dest.width, dest.height};
             g.DrawImageRectD(image, half, RectD{0, 0, static_cast<double>(image->GetWidth()), kPictureHeight});
         }},
};

// 16 columns divide every width evenly in binary; 3 do not, so the corners come from rounded scales.
constexpr int32_t kPictureWidths[] = {16, 3};

std::unique_ptr<LarkImage> FacePicture(int32_t width) {
    const std::vector<uint32_t> pixels(static_cast<size_t>(width * kPictureHeight), kFace);
    auto image = std::make_unique<LarkImage>();
    image->SetBits(pixels.data(), width, kPictureHeight);
    return image;
}

// The first and one past the last pixel whose centre lies in [from, from + size).
struct Span {
    int32_t first;
    int32_t end;
};

Span CentresIn(double from, int32_t size) {
    const auto first = static_cast<int32_t>(std::ceil(from - 0.5));
    return Span{first, static_cast<int32_t>(std::ceil(from + size - 0.5))};
}

std::string Describe(int32_t first, int32_t end) {
    return first < end ? std::to_string(first) + "-" + std::to_string(end - 1) : "none";
}

// For each width whose band does not show exactly the expected pixels: the width, and the columns
// and rows it covers against the ones it is given.
std::string WrongWidths(const std::vector<uint32_t>& frame, double offset) {
    std::string wrong;
    for (int32_t width = 1; width <= kMaxWidth; ++width) {
        const int32_t bandTop = kTop + kBand * (width - 1);
        const Span columns = CentresIn(kLeft + offset, width);
        const Span rows = CentresIn(bandTop, kHeight);
        int32_t firstColumn = kFrameWidth;
        int32_t endColumn = 0;
        int32_t firstRow = kFrameHeight;
        int32_t endRow = 0;
        bool exact = true;
        for (int32_t y = bandTop - 1; y < bandTop + kBand - 1; ++y) {
            for (int32_t x = 0; x < kFrameWidth; ++x) {
                const uint32_t shown = frame[static_cast<size_t>(y * kFrameWidth + x)];
                const bool given = x >= columns.first && x < columns.end && y >= rows.first && y < rows.end;
                exact = exact && nearPixel(shown, given ? kFace : kBlack);
                if (!nearPixel(shown, kBlack)) {
                    firstColumn = std::min(firstColumn, x);
                    endColumn = std::max(endColumn, x + 1);
                    firstRow = std::min(firstRow, y);
                    endRow = std::max(endRow, y + 1);
                }
            }
        }
        if (!exact) {
            wrong += " [width " + std::to_string(width) + ": columns " + Describe(firstColumn, endColumn) + " rows " +
                     Describe(firstRow, endRow) + ", given " + Describe(columns.first, columns.end) + " rows " +
                     Describe(rows.first, rows.end) + "]";
        }
    }
    return wrong;
}

void ExpectExactCoverage(SceneSurface& surface) {
    WindowApp app(surface.window(), kFrameWidth, kFrameHeight);
    for (const int32_t pictureWidth : kPictureWidths) {
        const std::unique_ptr<LarkImage> picture = FacePicture(pictureWidth);
        for (const StretchedDraw& draw : kDraws) {
            surface.clear(0, 0, 0);
            Graphics g(nullptr);
            g.SetLinearFiltering(false);
            for (int32_t width = 1; width <= kMaxWidth; ++width) {
                draw.draw(g, picture.get(),
                          RectD{kLeft, static_cast<double>(kTop + kBand * (width - 1)), static_cast<double>(width),
                                kHeight});
            }
            EXPECT_EQ(WrongWidths(surface.read(0, 0, kFrameWidth, kFrameHeight), draw.offset), "")
                    << draw.name << " of a picture " << pictureWidth << " wide at a "
                    << (draw.offset == 0 ? "whole" : "half") << " position";
        }
    }
}

struct BackEnd {
    const char* name;
    // Null when the back end's window does not open.
    std::function<std::unique_ptr<SceneSurface>()> open;
};

std::unique_ptr<SceneSurface> OpenDirect3D(bool direct3D8) {
    D3D9TestWindow::Options options;
    options.width = kFrameWidth;
    options.height = kFrameHeight;
    options.direct3D8 = direct3D8;
    auto window = std::make_unique<D3D9TestWindow>(options);
    return window->isOpen() ? std::move(window) : nullptr;
}

std::string BackEndName(const testing::TestParamInfo<BackEnd>& info) {
    return info.param.name;
}

class GraphicsStretched : public testing::TestWithParam<BackEnd> {};
class GraphicsStretchedDisplay : public testing::TestWithParam<BackEnd> {};

}  // namespace

TEST_P(GraphicsStretched, EveryWidthAtWholeAndHalfPositionsCoversExactlyTheColumnsItIsGiven) {
    const std::unique_ptr<SceneSurface> surface = GetParam().open();
    ASSERT_NE(surface, nullptr);
    ExpectExactCoverage(*surface);
}

TEST_P(GraphicsStretchedDisplay, EveryWidthAtWholeAndHalfPositionsCoversExactlyTheColumnsItIsGiven) {
    const std::unique_ptr<SceneSurface> surface = GetParam().open();
    ASSERT_NE(surface, nullptr);
    ExpectExactCoverage(*surface);
}

INSTANTIATE_TEST_SUITE_P(SoftwareDevice, GraphicsStretched,
                         testing::Values(BackEnd{"Direct3D9",
                                                 [] {
                                                     return OpenDirect3D(false);
                                                 }},
                                         BackEnd{"Direct3D8",
                                                 [] {
                                                     return OpenDirect3D(true);
                                                 }}),
                         BackEndName);

INSTANTIATE_TEST_SUITE_P(OpenGL, GraphicsStretchedDisplay,
                         testing::Values(BackEnd{"OpenGL",
                                                 []() -> std::unique_ptr<SceneSurface> {
                                                     auto surface = std::make_unique<GlSceneSurface>(kFrameWidth,
                                                                                                     kFrameHeight);
                                                     if (!surface->isOpen()) {
                                                         return nullptr;
                                                     }
                                                     return surface;
                                                 }}),
                         BackEndName);

}  // namespace graphics_stretched_test

/*
 * Draws lines, rectangles and polygons in the context's current colour. Each drawing routine that
 * reaches the graphic gets it from PrimitiveGraphic, gives up when that is null, and calls
 * PrepareDraw before it draws. The translation is added first and the result is then cut to
 * clipRect, which is in target pixels. Outlines and polygon spans end up as clipped lines, while a
 * filled rectangle goes to the graphic in one call.
 */
#include "engine/render/KGraphic.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/graphics/LineClip.h"

namespace Lark {

namespace {

// A corner of a rectangle, held to the int range.
int32_t Corner(int32_t start, int32_t size) {
    // The sum is made in 64 bits: 2147483640 + 100 would overflow an int32_t before it could be
    // clamped.
    return ClampToInt(int64_t{start} + size);
}

}  // namespace

// Null means there is nothing to draw, so callers test for it before any other work; a NaN or
// infinite translation would spoil each coordinate it is added to.
KGraphic* Graphics::PrimitiveGraphic() {
    if (target == nullptr || color.alpha <= 0 || !TranslationIsFinite()) {
        return nullptr;
    }
    return target->GetGraphic();
}

// The coordinates must already include the translation. With pointFiltering false the graphic
// keeps the filtering its caller has set, as FillPolygon needs.
void Graphics::DrawClippedLine(KGraphic& graphic, float x1, float y1, float x2, float y2, bool pointFiltering) const {
    if (ClipLine(x1, y1, x2, y2, clipRect)) {
        if (pointFiltering) {
            graphic.setFiltering(false);
        }
        graphic.drawLine(x1, y1, x2, y2, Unit(color.red), Unit(color.green), Unit(color.blue), Unit(color.alpha));
    }
}

void Graphics::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    KGraphic* const graphic = PrimitiveGraphic();
    if (graphic == nullptr) {
        return;
    }
    PrepareDraw();
    DrawClippedLine(*graphic, static_cast<float>(x1) + translateX, static_cast<float>(y1) + translateY,
                    static_cast<float>(x2) + translateX, static_cast<float>(y2) + translateY, true);
}

void Graphics::DrawRectR(const Rect& rect) {
    DrawRect(rect.x, rect.y, rect.width, rect.height);
}

void Graphics::DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t right = Corner(x, w);
    const int32_t bottom = Corner(y, h);
    // With no width or no height the four sides would fall on each other, so a single line is
    // drawn.
    if (right == x || bottom == y) {
        DrawLine(x, y, right, bottom);
        return;
    }
    // Lines cover both their end pixels: each side ends one pixel before the next side's corner,
    // so that a translucent outline is as even at its corners as along its sides.
    const int32_t stepX = right > x ? 1 : -1;
    const int32_t stepY = bottom > y ? 1 : -1;
    // For x 10, y 20, w 5, h 3 the sides run 10 to 14, 20 to 22, 15 to 11 and 23 to 21. That is 16
    // pixels, each drawn once, around an area of 6 by 4.
    DrawLine(x, y, right - stepX, y);
    DrawLine(right, y, right, bottom - stepY);
    DrawLine(right, bottom, x + stepX, bottom);
    DrawLine(x, bottom, x, y + stepY);
}

void Graphics::FillRectR(const Rect& rect) {
    FillRect(rect.x, rect.y, rect.width, rect.height);
}

void Graphics::FillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    KGraphic* const graphic = PrimitiveGraphic();
    if (graphic == nullptr) {
        return;
    }
    PrepareDraw();
    const Rect area = Translated(Rect{x, y, w, h}).Intersection(clipRect);
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    const auto left = static_cast<float>(area.x);
    const auto top = static_cast<float>(area.y);
    graphic->drawRect(left, top, left + static_cast<float>(area.width), top + static_cast<float>(area.height),
                      Unit(color.red), Unit(color.green), Unit(color.blue), Unit(color.alpha));
}

void Graphics::ClearRectR(const Rect& rect) {
    ClearRect(rect.x, rect.y, rect.width, rect.height);
}

void Graphics::ClearRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    const Color kept = color;
    // FillRect takes its colour from the context, so opaque black is swapped in; its alpha also
    // passes PrimitiveGraphic's test when the current colour is transparent.
    color = Color(0, 0, 0, 255);
    FillRect(x, y, w, h);
    color = kept;
}

void Graphics::FillPolygon(const Point* points, int32_t count) {
    KGraphic* const graphic = PrimitiveGraphic();
    if (graphic == nullptr || points == nullptr || count < 1) {
        return;
    }
    PrepareDraw();
    // The spans are in target pixels already: the translation is not added again.
    polygonFill.Fill(points, count, translateX, translateY, clipRect,
                     [this, graphic](std::span<const PixelSpan> spans) {
                         PrepareTint(*graphic);
                         graphic->setFiltering(linearFiltering);
                         // A line covers its end pixel: the span's last pixel is its end.
                         for (const PixelSpan& span : spans) {
                             const auto y = static_cast<float>(span.y);
                             const auto left = static_cast<float>(span.left);
                             // A span at left 10 with count 4 becomes a line from 10 to 13.
                             DrawClippedLine(*graphic, left, y, left + static_cast<float>(span.count - 1), y, false);
                         }
                     });
}

}  // namespace Lark

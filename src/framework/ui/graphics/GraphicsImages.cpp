#include <cmath>
#include <utility>

#include "engine/render/KGraphic.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

namespace {

bool HasArea(const Rect& rect) {
    return rect.width > 0 && rect.height > 0;
}

// A NaN size fails the comparison too, so it counts as having no area.
bool HasArea(const RectD& rect) {
    return rect.width > 0 && rect.height > 0;
}

Rect WholeImage(const LarkImage& image) {
    return Rect{0, 0, image.GetWidth(), image.GetHeight()};
}

// A fresh transform turning a destination rectangle's origin into its top-left corner, scaled
// from the source's size when the sizes differ; mirrored first when asked. The move is by exact
// halves: a whole half of an odd size would put the quad half a pixel left of or above the
// rectangle, and it would cover one pixel before the rectangle and lose its last one.
void FitTransform(Transform& transform, const Rect& dest, const Rect& src, bool mirror) {
    // Mirroring and scaling happen while the quad is still centred on the origin, so it flips and
    // grows in place; after the move they would shift it as well.
    if (mirror) {
        transform.Scale(-1, 1);
    }
    if (dest.width != src.width || dest.height != src.height) {
        transform.Scale(static_cast<float>(dest.width) / static_cast<float>(src.width),
                        static_cast<float>(dest.height) / static_cast<float>(src.height));
    }
    // Going from 4 to 8 pixels wide, corners at -2 and 2 scale to -4 and 4, and the move by 4 puts
    // them at 0 and 8. A width of 5 moves by 2.5 and covers exactly 0 to 5.
    transform.Translate(static_cast<float>(dest.width) * 0.5f, static_cast<float>(dest.height) * 0.5f);
}

// The hook is created at the first use, so it can be installed at any point of start-up, even from
// another static's constructor.
Graphics::StandInHook& StandInHookSlot() {
    static Graphics::StandInHook hook;
    return hook;
}

}  // namespace

Graphics::StandInHook Graphics::SetStandInHook(StandInHook hook) {
    // The previous hook is handed back, so a caller can put it back later or call it from the new
    // one.
    return std::exchange(StandInHookSlot(), std::move(hook));
}

void Graphics::StandInDrawn(const LarkImage& image) {
    // An empty StandsInFor marks an ordinary image, which is not reported.
    if (const StandInHook& hook = StandInHookSlot(); hook && !image.StandsInFor().empty()) {
        hook(image);
    }
}

// Maps the centred source rectangle through the matrix, adds the position and translation, and
// draws the result. All the checks come before the picture's settings are touched and before the
// hook is told, so a rejected call changes neither.
void Graphics::DrawImageQuad(LarkImage* image, const Matrix3* matrix, double srcX, double srcY, double srcWidth,
                             double srcHeight, float x, float y) {
    KGraphic* const graphic = image != nullptr ? image->GetGraphic() : nullptr;
    if (graphic == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        return;
    }
    // This runs before the source is checked, so a call whose source turns out empty still
    // switches the render target and loads matrix and clip.
    PrepareDraw();
    // Cut at the right and bottom edges only.
    if (srcX + srcWidth > image->GetWidth()) {
        // On an image 64 wide, a source from 48 with width 32 is cut to 16. One starting at 70
        // gets a width of -6 and is turned away below.
        srcWidth = image->GetWidth() - srcX;
    }
    if (srcY + srcHeight > image->GetHeight()) {
        srcHeight = image->GetHeight() - srcY;
    }
    // The translation is added with its fraction, unlike in the clip rectangle, so images can sit
    // between pixels.
    x += translateX;
    y += translateY;
    // Written as negations so that NaN sizes return here as well.
    if (!(srcWidth > 0) || !(srcHeight > 0)) {
        return;
    }
    const Matrix3 identity;
    const Matrix3& m = matrix != nullptr ? *matrix : identity;
    // Taken after the cut, so the matrix works about the middle of what is left of the source.
    const float halfWidth = static_cast<float>(srcWidth) * 0.5f;
    const float halfHeight = static_cast<float>(srcHeight) * 0.5f;
    // Top left, top right, bottom right, bottom left: the source corners below have to keep the
    // same order, or the picture would be twisted or flipped.
    const float corners[4][2] = {
            {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    float destination[8];
    for (int32_t corner = 0; corner < 4; ++corner) {
        // The third component of 1 lets the matrix's translation take effect. The third mapped
        // component is not used, so no perspective division takes place.
        const float vector[3] = {corners[corner][0], corners[corner][1], 1};
        float mapped[3];
        m.TransformVector(mapped, vector);
        destination[corner * 2] = mapped[0] + x;
        destination[corner * 2 + 1] = mapped[1] + y;
    }
    const auto left = static_cast<float>(srcX);
    const auto top = static_cast<float>(srcY);
    const auto right = static_cast<float>(srcX + srcWidth);
    const auto bottom = static_cast<float>(srcY + srcHeight);
    const float source[8] = {left, top, right, top, right, bottom, left, bottom};
    // Infinite or NaN positions, or a matrix that produces them, stop here before they reach the
    // engine.
    for (const float value : destination) {
        if (!std::isfinite(value)) {
            return;
        }
    }
    for (const float value : source) {
        if (!std::isfinite(value)) {
            return;
        }
    }
    // Tint, blend mode and filtering are stored on the picture, which other draws may share, so
    // they are set right before the draw.
    PrepareImage(image, graphic);
    // A fully transparent quad is still passed to the engine, but the hook does not hear of it.
    if (!TintHidesImages()) {
        StandInDrawn(*image);
    }
    graphic->drawToQuad(source[0], source[1], source[2], source[3], source[4], source[5], source[6], source[7],
                        destination[0], destination[1], destination[2], destination[3], destination[4], destination[5],
                        destination[6], destination[7]);
}

void Graphics::DrawImageMatrix(LarkImage* image, const Matrix3* matrix, const Rect& src, const Rect& /*dest*/, float x,
                               float y) {
    // The integers widen to double exactly, so adding position and size in DrawImageQuad cannot
    // overflow.
    DrawImageQuad(image, matrix, src.x, src.y, src.width, src.height, x, y);
}

void Graphics::DrawImageMatrixD(LarkImage* image, const Matrix3* matrix, const RectD& src, const RectD& /*dest*/,
                                float x, float y) {
    DrawImageQuad(image, matrix, src.x, src.y, src.width, src.height, x, y);
}

void Graphics::DrawImageMatrixSrc(LarkImage* image, const Matrix3* matrix, const Rect& src, float x, float y) {
    // The rectangle gives DrawImageMatrix a destination in whole pixels; the exact position
    // travels separately in x and y.
    DrawImageMatrix(image, matrix, src, Rect{TruncateToInt(x), TruncateToInt(y), src.width, src.height}, x, y);
}

void Graphics::DrawImageMatrixFull(LarkImage* image, const Matrix3* matrix, float x, float y) {
    // Checked here because WholeImage needs an image to measure.
    if (image == nullptr) {
        return;
    }
    const Rect whole = WholeImage(*image);
    DrawImageMatrix(image, matrix, whole, Rect{TruncateToInt(x), TruncateToInt(y), whole.width, whole.height}, x, y);
}

void Graphics::DrawImage(LarkImage* image, int32_t x, int32_t y) {
    DrawImageF(image, static_cast<float>(x), static_cast<float>(y));
}

void Graphics::DrawImageF(LarkImage* image, float x, float y) {
    if (image != nullptr) {
        DrawImageSrcF(image, x, y, WholeImage(*image));
    }
}

void Graphics::DrawImageSrc(LarkImage* image, int32_t x, int32_t y, const Rect& src) {
    DrawImageSrcF(image, static_cast<float>(x), static_cast<float>(y), src);
}

void Graphics::DrawImageSrcF(LarkImage* image, float x, float y, const Rect& src) {
    if (image == nullptr) {
        return;
    }
    Transform transform;
    // Integer halves keep the centre on a whole pixel: a source 4 wide covers 0 to 4 from x, while
    // one 5 wide moves by 2 and covers -0.5 to 4.5.
    transform.Translate(static_cast<float>(src.width / 2), static_cast<float>(src.height / 2));
    DrawImageMatrixSrc(image, transform.GetMatrix(), src, x, y);
}

void Graphics::DrawImageStretched(LarkImage* image, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (image != nullptr) {
        DrawImageRect(image, Rect{x, y, w, h}, WholeImage(*image));
    }
}

void Graphics::DrawImageRect(LarkImage* image, const Rect& dest, const Rect& src) {
    DrawImageMirror(image, dest, src, false);
}

void Graphics::DrawImageRectD(LarkImage* image, const RectD& dest, const RectD& src) {
    // Checking the source's area also keeps the divisions below from dividing by zero.
    if (image == nullptr || !HasArea(dest) || !HasArea(src)) {
        return;
    }
    Transform transform;
    if (dest.width != src.width || dest.height != src.height) {
        // The ratios are formed in double and narrowed only at the end, and equal sizes skip the
        // scaling altogether.
        transform.Scale(static_cast<float>(dest.width / src.width), static_cast<float>(dest.height / src.height));
    }
    transform.Translate(static_cast<float>(dest.width * 0.5), static_cast<float>(dest.height * 0.5));
    DrawImageMatrixD(image, transform.GetMatrix(), src, dest, static_cast<float>(dest.x), static_cast<float>(dest.y));
}

void Graphics::DrawImageFrameRect(LarkImage* image, const Rect& dest, int32_t column, int32_t row) {
    if (image != nullptr) {
        DrawImageRect(image, dest, image->GetCelRect(column, row));
    }
}

void Graphics::DrawImageFrame(LarkImage* image, int32_t x, int32_t y, int32_t column, int32_t row) {
    if (image != nullptr) {
        DrawImageSrcF(image, static_cast<float>(x), static_cast<float>(y), image->GetCelRect(column, row));
    }
}

void Graphics::DrawImageAnim(LarkImage* image, int32_t x, int32_t y, int32_t time) {
    if (image != nullptr) {
        DrawImageSrcF(image, static_cast<float>(x), static_cast<float>(y), image->GetAnimCelRect(time));
    }
}

void Graphics::DrawImageMirror(LarkImage* image, const Rect& dest, const Rect& src, bool mirror) {
    // A size that is not positive would scale by 0, mirror or divide by 0: nothing is drawn.
    if (image == nullptr || !HasArea(dest) || !HasArea(src)) {
        return;
    }
    Transform transform;
    FitTransform(transform, dest, src, mirror);
    DrawImageMatrix(image, transform.GetMatrix(), src, dest, static_cast<float>(dest.x), static_cast<float>(dest.y));
}

void Graphics::DrawImageMirrorAt(LarkImage* image, int32_t x, int32_t y, const Rect& src, bool mirror) {
    if (image != nullptr) {
        // The destination has the size of the whole image, not of the source: a 32 x 32 part of a
        // 64 x 64 image is drawn at twice its size.
        DrawImageMirror(image, Rect{x, y, image->GetWidth(), image->GetHeight()}, src, mirror);
    }
}

void Graphics::DrawImageMirrorFull(LarkImage* image, int32_t x, int32_t y, bool mirror) {
    if (image != nullptr) {
        DrawImageMirror(image, Rect{x, y, image->GetWidth(), image->GetHeight()}, WholeImage(*image), mirror);
    }
}

void Graphics::DrawImageRotated(LarkImage* image, int32_t x, int32_t y, float degrees, int32_t centreX, int32_t centreY,
                                const Rect* src) {
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), degrees, static_cast<float>(centreX),
                      static_cast<float>(centreY), src);
}

void Graphics::DrawImageRotatedCentered(LarkImage* image, int32_t x, int32_t y, float degrees, const Rect* src) {
    DrawImageRotatedCenteredF(image, static_cast<float>(x), static_cast<float>(y), degrees, src);
}

void Graphics::DrawImageRotatedCenteredF(LarkImage* image, float x, float y, float degrees, const Rect* src) {
    if (image == nullptr) {
        return;
    }
    const Rect area = src != nullptr ? *src : WholeImage(*image);
    // The pivot is the exact middle, 2.5 for a width of 5. The original src pointer is passed on,
    // so a null one is resolved to the whole image again there.
    DrawImageRotatedF(image, x, y, degrees, static_cast<float>(area.width) * 0.5f,
                      static_cast<float>(area.height) * 0.5f, src);
}

void Graphics::DrawImageRotatedF(LarkImage* image, float x, float y, float degrees, float centreX, float centreY,
                                 const Rect* src) {
    if (image == nullptr) {
        return;
    }
    const Rect area = src != nullptr ? *src : WholeImage(*image);
    Transform transform;
    // This places the quad relative to the pivot, which sits at the origin for the turn. With a
    // width of 10 and centreX 2, the quad's middle starts 3 to the right, is turned about the
    // origin, and then moves back by 2.
    transform.Translate(static_cast<float>(area.width / 2) - centreX, static_cast<float>(area.height / 2) - centreY);
    transform.RotateDeg(degrees);
    transform.Translate(centreX, centreY);
    DrawImageMatrixSrc(image, transform.GetMatrix(), area, x, y);
}

void Graphics::DrawImageTransform(LarkImage* image, Transform* transform, const Rect& src, float x, float y) {
    // A null transform becomes a null matrix, which counts as the identity and leaves the source
    // centred on (x, y). No half-size move is added here, so a transform has to bring its own if
    // (x, y) is to be a corner.
    DrawImageMatrixSrc(image, transform != nullptr ? transform->GetMatrix() : nullptr, src, x, y);
}

void Graphics::DrawImageTransformFull(LarkImage* image, Transform* transform, float x, float y) {
    if (image != nullptr) {
        DrawImageTransform(image, transform, WholeImage(*image), x, y);
    }
}

}  // namespace Lark

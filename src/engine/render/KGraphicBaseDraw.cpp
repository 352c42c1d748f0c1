/*
 * Routes the picture's blits down to three lower calls: drawSliced, drawUnsliced and
 * drawUnslicedTransformed. Variants without Sliced in their name fix the blended flag, turn whole
 * destinations into floats and go through drawPlain or drawTransformed, which choose the lower
 * call by sliceCount. The Sliced variants skip both helpers and call drawSliced directly, so
 * neither the sliceCount choice nor the zoom and alpha test applies to them. No field is written
 * here; sliceCount is only read, at each draw.
 */
#include "engine/render/KGraphicBase.h"

// The blits that pick between the sliced and the unsliced drawing of the back end.

void KGraphicBase::drawPlain(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                             bool flipY) {
    if (sliceCount != 0) {
        // drawSliced takes a full transform, so a plain blit passes the neutral one: angle 0, zoom
        // 1, alpha 1 and a centre offset of 0, 0. Changing one of these would make sliced pictures
        // look different from unsliced ones in the same call.
        drawSliced(blended, sx1, sy1, sx2, sy2, dx, dy, 0, 1, 1, flipX, flipY, 0, 0);
        return;
    }
    drawUnsliced(blended, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
}

// Shared by the four transformed blits that choose by sliceCount. Both branches receive the same
// arguments, so a picture's slicing does not change what the caller has to pass.
void KGraphicBase::drawTransformed(bool blended, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                   float angle, float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                   float centreDy) {
    // The negated comparisons also stop a NaN, which a test such as zoom <= 0 would let through.
    // Alpha counts only when blending: with zoom 2 and alpha 0 a blended call returns here, while
    // an opaque one still draws. A negative zoom draws nothing, so mirroring has to come from
    // flipX and flipY.
    if (!(zoom > 0) || (blended && !(alpha > 0))) {
        return;
    }
    if (sliceCount != 0) {
        drawSliced(blended, sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, centreDx, centreDy);
        return;
    }
    drawUnslicedTransformed(blended, sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, centreDx, centreDy);
}

// The whole destination becomes a float, which is exact up to 16777216 in size; 16777217 would
// land on 16777216.
void KGraphicBase::drawOpaque(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                              bool flipY) {
    drawPlain(false, sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), flipX, flipY);
}

// Keeps the fraction of the destination: 10.5 is passed on as 10.5, with no rounding at this
// level.
void KGraphicBase::drawOpaqueF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY) {
    drawPlain(false, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
}

// Takes no alpha: the unsliced call is not given one, and the sliced call gets 1 from drawPlain.
void KGraphicBase::drawBlended(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy, bool flipX,
                               bool flipY) {
    drawPlain(true, sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), flipX, flipY);
}

void KGraphicBase::drawBlendedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                                bool flipY) {
    drawPlain(true, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
}

// Alpha is fixed at 1 and plays no part in the early return, because blended is false; a zoom of 0
// or less still cancels the draw.
void KGraphicBase::drawOpaqueTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                         float angle, float zoom, bool flipX, bool flipY, float centreDx,
                                         float centreDy) {
    drawTransformed(false, sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom, 1, flipX,
                    flipY, centreDx, centreDy);
}

void KGraphicBase::drawOpaqueTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                          float zoom, bool flipX, bool flipY, float centreDx, float centreDy) {
    drawTransformed(false, sx1, sy1, sx2, sy2, dx, dy, angle, zoom, 1, flipX, flipY, centreDx, centreDy);
}

// Here both zoom and alpha can cancel the draw, so a fade that reaches alpha 0 costs no lower
// call.
void KGraphicBase::drawBlendedTransformed(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                          float angle, float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                          float centreDy) {
    drawTransformed(true, sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom, alpha, flipX,
                    flipY, centreDx, centreDy);
}

void KGraphicBase::drawBlendedTransformedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                           float zoom, float alpha, bool flipX, bool flipY, float centreDx,
                                           float centreDy) {
    drawTransformed(true, sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, centreDx, centreDy);
}

// Goes to drawSliced even when sliceCount is 0, and hands on a zoom of 0 or less instead of
// returning early.
void KGraphicBase::drawOpaqueTransformedSliced(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                               float angle, float zoom, bool flipX, bool flipY, float centreDx,
                                               float centreDy) {
    drawSliced(false, sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom, 1, flipX, flipY,
               centreDx, centreDy);
}

// An alpha of 0 or less also reaches drawSliced here, unlike in drawBlendedTransformed.
void KGraphicBase::drawBlendedTransformedSliced(float sx1, float sy1, float sx2, float sy2, int32_t dx, int32_t dy,
                                                float angle, float zoom, float alpha, bool flipX, bool flipY,
                                                float centreDx, float centreDy) {
    drawSliced(true, sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angle, zoom, alpha, flipX,
               flipY, centreDx, centreDy);
}

void KGraphicBase::drawOpaqueTransformedFSliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                                float angle, float zoom, bool flipX, bool flipY, float centreDx,
                                                float centreDy) {
    drawSliced(false, sx1, sy1, sx2, sy2, dx, dy, angle, zoom, 1, flipX, flipY, centreDx, centreDy);
}

void KGraphicBase::drawBlendedTransformedFSliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                                 float angle, float zoom, float alpha, bool flipX, bool flipY,
                                                 float centreDx, float centreDy) {
    drawSliced(true, sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, centreDx, centreDy);
}

#pragma once

#include <cstdint>
#include <optional>

// How the window's 2D view puts game units on the back buffer's pixels when it does so one to
// one: game x 0 falls on the left edge of window column originX, game y 0 on the top edge of
// window row originTop - 1 (rows counted from the bottom, as OpenGL counts them), and drawing
// stays inside the viewport.
struct KGlPixelPlacement {
    int32_t originX = 0;
    int32_t originTop = 0;
    int32_t viewportX = 0;
    int32_t viewportY = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
};

// A copy from a render target's framebuffer to the window's, in the corners glBlitFramebuffer
// takes (rows from the bottom; the destination's rows run the other way, as a target keeps the
// game's top row in its row 0).
struct KGlTargetCopy {
    int32_t sourceX0 = 0;
    int32_t sourceY0 = 0;
    int32_t sourceX1 = 0;
    int32_t sourceY1 = 0;
    int32_t destinationX0 = 0;
    int32_t destinationY0 = 0;
    int32_t destinationX1 = 0;
    int32_t destinationY1 = 0;

    // The whole copy falls outside the viewport: nothing is to be drawn.
    bool isEmpty() const { return sourceX0 == sourceX1 || sourceY0 == sourceY1; }

    // The copy that lays down exactly the pixels an unblended, untinted and unmirrored blit of the
    // source rectangle (sx1, sy1) - (sx2, sy2) of a targetWidth x targetHeight target at (dx, dy)
    // draws in the placement: each texel lands whole on one pixel, so the sample is the texel
    // whatever the filter and the wrap. None when the blit cannot be such a copy: a corner or the
    // place not on whole pixels, an empty rectangle, or one reaching outside the target (a quad
    // would sample the wrap there).
    static std::optional<KGlTargetCopy> plan(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                             int32_t targetWidth, int32_t targetHeight,
                                             const KGlPixelPlacement& placement);
};

#pragma once

#include <cstdint>
#include <optional>
#include <span>

// A picture's pixels as the upload reads them: width x height words, red in the low byte, alpha
// in the high byte, rows top first.
struct KGlPixels {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    uint32_t at(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Where a rectangle of the picture goes: picture pixels (x1, y1)-(x2, y2), x2 and y2 exclusive,
// to (toX, toY) in a staging buffer of stagingWidth x stagingHeight words. Both sides are clipped,
// so nothing is read or written outside either.
struct KGlCopyRect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t toX = 0;
    int32_t toY = 0;
};

// Converts picture pixels into a staging buffer for a texture upload. Without useAlpha the words
// are copied as they are (the texture format drops the alpha). With useAlpha a pixel whose low 24
// bits equal the key loses its alpha; a pixel with alpha above 0 is copied; a pixel with alpha 0
// takes the colour, with alpha 0, of its first neighbour in the picture whose alpha is above 0, in
// the order below, above, above left, above right, below left, below right, left, right, so that
// filtering at the edge of a shape blends towards its own colour; with none it keeps its colour.
// Keyed neighbours count as transparent.
void copyPixelsBleeding(const KGlPixels& picture, bool useAlpha, std::optional<uint32_t> key, const KGlCopyRect& rect,
                        std::span<uint32_t> staging, int32_t stagingWidth, int32_t stagingHeight);

// The same with the alpha taken from the mask's green channel (0 where the picture pixel matches
// the key, and outside the mask when it is smaller than the picture); transparent pixels take the
// picture colour of their first neighbour whose mask alpha is above 0.
void copyPixelsWithMask(const KGlPixels& picture, const KGlPixels& mask, std::optional<uint32_t> key,
                        const KGlCopyRect& rect, std::span<uint32_t> staging, int32_t stagingWidth,
                        int32_t stagingHeight);

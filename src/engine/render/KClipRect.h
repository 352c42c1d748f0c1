#pragma once

#include <cstdint>

// A clip rectangle in pixels of the area it clips, y downwards, x2 and y2 exclusive.
struct KClipRect {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;

    // Nothing passes an empty rectangle: drawing under it is skipped, never scissored by a
    // negative size nor projected through a zero extent.
    bool isEmpty() const { return !(x2 > x1) || !(y2 > y1); }

    bool operator==(const KClipRect&) const = default;
};

// A rectangle of whole screen pixels, y downwards, right and bottom exclusive.
struct KPixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    int32_t getWidth() const { return right > left ? right - left : 0; }
    int32_t getHeight() const { return bottom > top ? bottom - top : 0; }

    bool operator==(const KPixelRect&) const = default;
};

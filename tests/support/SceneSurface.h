#pragma once

#include <cstdint>
#include <vector>

class KWindow;

// Pixel words as the render tests compare them: red in the low byte, alpha in the high one.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | g << 8 | b << 16 | a << 24;
}

// A back end's window opened for the shared pixel scenes (RenderScenes.h): pictures and batches
// made while it is open belong to its back end, and what it drew can be read back.
class SceneSurface {
public:
    virtual ~SceneSurface() = default;

    virtual KWindow& window() = 0;
    // Clears the frame to the colour in the default view.
    virtual void clear(float r, float g, float b, float a = 1) = 0;
    // The frame's pixels, y from the top of the game area: width x height words, top row first, as
    // the screen shows them (alpha 255).
    virtual std::vector<uint32_t> read(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    uint32_t pixel(int32_t x, int32_t y) { return read(x, y, 1, 1)[0]; }
};

// Whether two pixel words differ by at most the tolerance in each channel.
bool nearPixel(uint32_t actual, uint32_t expected, int32_t tolerance = 1);

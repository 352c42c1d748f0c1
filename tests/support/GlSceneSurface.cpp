/*
 * Reads the test window's pixels and forces the top byte, alpha, to 255.
 */
#include "support/GlSceneSurface.h"

std::vector<uint32_t> GlSceneSurface::read(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::vector<uint32_t> pixels = test.read(x, y, width, height);
    for (uint32_t& pixel : pixels) {
        pixel |= 0xFF000000u;
    }
    return pixels;
}

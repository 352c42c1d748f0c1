#pragma once

#include <cstdint>

namespace platform::d3d {
class SdlPresenter;
}

// The presenter's last frame read back at (x, y), from the window's surface or drawn once more by
// its renderer: its colour as 0xRRGGBB.
uint32_t readShownPixel(platform::d3d::SdlPresenter& presenter, int x, int y);

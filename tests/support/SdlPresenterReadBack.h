#pragma once

#include <cstdint>

namespace platform::d3d {
class SdlPresenter;
}

// The presenter's last frame drawn once more and read back at (x, y): its colour as 0xRRGGBB.
uint32_t readShownPixel(platform::d3d::SdlPresenter& presenter, int x, int y);

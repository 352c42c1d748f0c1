#pragma once

#include <array>
#include <cstdint>

namespace video {

// One plane of a decoded frame: width x height bytes, rows stride bytes apart.
struct VideoPlane {
    const uint8_t* data = nullptr;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A decoded Y'CbCr frame and the picture shown from it. The chroma planes' sizes tell their
// subsampling: half the luma width (or height) means two luma samples share one chroma sample.
// The picture lies inside the luma plane, its offset and size not negative.
struct VideoPicture {
    std::array<VideoPlane, 3> planes;  // Y', Cb, Cr
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace video

#pragma once

#include <cstdint>
#include <vector>

#include <png.h>

// A PNG file of width x height R, G, B, A bytes, written by libpng's simplified writer: the
// benchmarks' input pictures.
inline std::vector<uint8_t> encodeRgbaPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

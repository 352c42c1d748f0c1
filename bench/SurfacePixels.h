#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL.h>

// The pixels of a 32-bit surface row by row without its pitch, each made opaque: how the
// benchmarks compare an SDL renderer's frame with ours.
inline std::vector<uint32_t> opaqueSurfacePixels(const SDL_Surface& surface) {
    std::vector<uint32_t> out(static_cast<size_t>(surface.w) * static_cast<size_t>(surface.h));
    for (int32_t y = 0; y < surface.h; ++y) {
        const auto* const row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                                                  static_cast<size_t>(y) * surface.pitch);
        for (int32_t x = 0; x < surface.w; ++x) {
            out[static_cast<size_t>(y) * static_cast<size_t>(surface.w) + static_cast<size_t>(x)] =
                    row[x] | 0xFF000000u;
        }
    }
    return out;
}

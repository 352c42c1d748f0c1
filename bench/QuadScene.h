#pragma once

#include <cstdint>
#include <vector>

// The scene of the quad benchmarks, the same for every back end and peer: seeded places and a
// 64 x 64 sprite with colour gradients and a soft round edge.
namespace quadscene {

inline constexpr int32_t kSpriteSide = 64;

struct Place {
    int32_t x;
    int32_t y;
};

// count places whose quads of side `room` lie inside width x height.
inline std::vector<Place> seededPlaces(int32_t count, int32_t width, int32_t height, int32_t room) {
    std::vector<Place> out;
    uint32_t state = 12345;
    for (int32_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const auto x = static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(width - room));
        state = state * 1664525u + 1013904223u;
        const auto y = static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(height - room));
        out.push_back(Place{x, y});
    }
    return out;
}

// The sprite as bytes R, G, B, A (red in the low byte of each word).
inline std::vector<uint32_t> spriteRgba() {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < kSpriteSide; ++y) {
        for (int32_t x = 0; x < kSpriteSide; ++x) {
            const int32_t dx = x - kSpriteSide / 2;
            const int32_t dy = y - kSpriteSide / 2;
            const int32_t distance = dx * dx + dy * dy;
            const uint32_t alpha = distance < 28 * 28 ? 255u : (distance < 32 * 32 ? 128u : 0u);
            out.push_back(static_cast<uint32_t>(x * 4) | static_cast<uint32_t>(y * 4) << 8 | 160u << 16 | alpha << 24);
        }
    }
    return out;
}

}  // namespace quadscene

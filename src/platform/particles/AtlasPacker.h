#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::particles {

struct TextureSize {
    int32_t width = 0;
    int32_t height = 0;
};

// How the textures share atlases.
struct AtlasLayout {
    struct Placement {
        std::string fileName;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    struct Sheet {
        // Powers of two that hold every placement, at most the largest atlas size.
        int32_t width = 0;
        int32_t height = 0;
        std::vector<Placement> placements;
    };
    std::vector<Sheet> sheets;
};

struct PackRequest {
    std::string fileName;
    TextureSize size;
};

struct PackSettings {
    // The largest atlas.
    int32_t atlasWidth = 1024;
    int32_t atlasHeight = 1024;
    // Transparent pixels between neighbouring textures, so that filtering never bleeds.
    int32_t frameStep = 1;
    // Textures are packed at this scale; one that would still not fit an atlas is made smaller
    // by scaleStep at a time until it does.
    float scale = 1.0f;
    float scaleStep = 0.1f;
};

// Packs the textures into as few atlases as shelves allow, tallest first (then by name), each in
// its order on the shelf; the result depends only on the input. Sizes are taken as at least 1 x 1.
AtlasLayout packTextures(std::vector<PackRequest> textures, const PackSettings& settings);

}  // namespace platform::particles

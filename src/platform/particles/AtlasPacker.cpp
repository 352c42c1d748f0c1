/*
 * Places textures left to right on horizontal shelves, opening a new shelf or sheet when the
 * current one is full. Each texture is first shrunk to the room inside the borders, because
 * placement relies on it fitting an empty sheet. A single cursor then only moves on, so space left
 * on an earlier shelf or sheet is not revisited.
 */
#include "platform/particles/AtlasPacker.h"

#include <algorithm>
#include <cmath>

namespace platform::particles {

namespace {

int32_t scaled(int32_t side, float scale) {
    // In double and clamped before the cast: a side near the int range times a scale may not fit.
    const double size = std::ceil(static_cast<double>(side) * static_cast<double>(scale));
    return static_cast<int32_t>(std::clamp(size, 1.0, 1073741824.0));
}

// The texture's size at the scale, made smaller step by step until it fits an atlas.
TextureSize fitted(TextureSize size, const PackSettings& settings) {
    // A gap is reserved on both sides: an atlas 1024 wide with a frameStep of 1 leaves 1022.
    const int32_t roomWidth = std::max(1, settings.atlasWidth - 2 * settings.frameStep);
    const int32_t roomHeight = std::max(1, settings.atlasHeight - 2 * settings.frameStep);
    float scale = settings.scale > 0 ? settings.scale : 1.0f;
    const float step = settings.scaleStep > 0 ? settings.scaleStep : 0.1f;
    TextureSize result{scaled(size.width, scale), scaled(size.height, scale)};
    // The second condition keeps the scale above 0 and ends the loop. A side of 2000 with a room
    // of 1022 and steps of 0.1 stops near scale 0.5, at about 1000.
    while ((result.width > roomWidth || result.height > roomHeight) && scale > step) {
        scale -= step;
        result = {scaled(size.width, scale), scaled(size.height, scale)};
    }
    // A texture thousands of times the atlas still gets a frame, squeezed to the room.
    return {std::min(result.width, roomWidth), std::min(result.height, roomHeight)};
}

int32_t powerOfTwoAtLeast(int32_t value, int32_t limit) {
    int32_t power = 1;
    while (power < value && power < limit) {
        power *= 2;
    }
    return std::min(power, limit);
}

}  // namespace

AtlasLayout packTextures(std::vector<PackRequest> textures, const PackSettings& settings) {
    for (PackRequest& texture : textures) {
        texture.size = fitted({std::max(1, texture.size.width), std::max(1, texture.size.height)}, settings);
    }
    // With the tallest first, the texture that opens a shelf sets its height and later ones waste
    // little. The name breaks ties, so distinct names give the same layout whatever order they
    // arrive in.
    std::stable_sort(textures.begin(), textures.end(), [](const PackRequest& a, const PackRequest& b) {
        return a.size.height != b.size.height ? a.size.height > b.size.height : a.fileName < b.fileName;
    });
    const int32_t gap = std::max(0, settings.frameStep);
    AtlasLayout layout;
    int32_t shelfX = 0;
    int32_t shelfY = 0;
    int32_t shelfHeight = 0;
    for (const PackRequest& texture : textures) {
        const int32_t width = texture.size.width;
        const int32_t height = texture.size.height;
        // The shelf is wrapped before the sheet is checked, because the new shelfY decides whether
        // the sheet still has room.
        if (!layout.sheets.empty() && shelfX + width + gap > settings.atlasWidth) {
            shelfY += shelfHeight + gap;
            shelfX = gap;
            shelfHeight = 0;
        }
        if (layout.sheets.empty() || shelfY + height + gap > settings.atlasHeight) {
            layout.sheets.emplace_back();
            shelfX = gap;
            shelfY = gap;
            shelfHeight = 0;
        }
        AtlasLayout::Sheet& sheet = layout.sheets.back();
        sheet.placements.push_back({texture.fileName, shelfX, shelfY, width, height});
        sheet.width = std::max(sheet.width, shelfX + width + gap);
        sheet.height = std::max(sheet.height, shelfY + height + gap);
        shelfX += width + gap;
        shelfHeight = std::max(shelfHeight, height);
    }
    for (AtlasLayout::Sheet& sheet : layout.sheets) {
        // Two 100 x 50 textures with a gap of 1 sit at x 1 and 102 and need 203 x 52, which
        // becomes 256 x 64.
        sheet.width = powerOfTwoAtLeast(sheet.width, settings.atlasWidth);
        sheet.height = powerOfTwoAtLeast(sheet.height, settings.atlasHeight);
    }
    return layout;
}

}  // namespace platform::particles

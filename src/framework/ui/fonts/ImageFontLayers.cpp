// Which layers of an image font take part, and how they are prepared for its size and scale.
#include <algorithm>

#include "framework/core/Truncate.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/ImageFont.h"

namespace Lark {

bool ImageFont::TakesPart(const FontLayer& layer) const {
    if (pointSize < layer.minPointSize || (layer.maxPointSize != -1 && pointSize > layer.maxPointSize)) {
        return false;
    }
    const auto has = [this](const std::u16string& tag) {
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    };
    return std::all_of(layer.requiredTags.begin(), layer.requiredTags.end(), has) &&
           std::none_of(layer.excludedTags.begin(), layer.excludedTags.end(), has);
}

// A layer is scaled when the font's scale is not 1, or when it was made for another point size;
// its glyphs and metrics then grow by multiplier / divisor.
void ImageFont::GenerateActiveLayers() {
    if (!fontData->IsInitialized()) {
        return;
    }
    activeLayers.clear();
    ascent = 0;
    ascentPadding = 0;
    height = 0;
    lineSpacingOffset = 0;
    bool first = true;
    for (const std::unique_ptr<FontLayer>& layer : fontData->GetLayers()) {
        if (!TakesPart(*layer)) {
            continue;
        }
        double multiplier = scale;
        double divisor = 1.0;
        const bool scaled = scale != 1.0 || (layer->pointSize != 0 && layer->pointSize != pointSize);
        if (scaled && layer->pointSize != 0) {
            divisor = layer->pointSize;
            multiplier = pointSize * scale;
        }
        auto active = scaled ? std::make_unique<ActiveFontLayer>(layer.get(), multiplier, divisor)
                             : std::make_unique<ActiveFontLayer>(layer.get());
        active->factor = layer->pointSize != 0 ? pointSize * scale / layer->pointSize : scale;
        activeLayers.push_back(std::move(active));

        const auto sized = [&](int32_t value) {
            return TruncateToInt(value * multiplier / divisor);
        };
        ascent = std::max(ascent, sized(layer->ascent));
        height = std::max(height, sized(layer->height));
        ascentPadding = first ? sized(layer->ascentPadding) : std::min(ascentPadding, sized(layer->ascentPadding));
        lineSpacingOffset =
                first ? sized(layer->lineSpacingOffset) : std::max(lineSpacingOffset, sized(layer->lineSpacingOffset));
        first = false;
    }
}

}  // namespace Lark

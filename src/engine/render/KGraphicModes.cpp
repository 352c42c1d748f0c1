/*
 * Turns wrap codes and filter switches into the enum values, keeping no state.
 */
#include "engine/render/KGraphicModes.h"

std::optional<KTextureWrap> getTextureWrapFromCode(int32_t code) {
    // Matching case by case, instead of casting, keeps values outside the enum from getting
    // through: 2 gives mirroredRepeat, 3 or -1 gives nullopt.
    switch (code) {
        case static_cast<int32_t>(KTextureWrap::clampToEdge):
            return KTextureWrap::clampToEdge;
        case static_cast<int32_t>(KTextureWrap::repeat):
            return KTextureWrap::repeat;
        case static_cast<int32_t>(KTextureWrap::mirroredRepeat):
            return KTextureWrap::mirroredRepeat;
        default:
            return std::nullopt;
    }
}

KTextureFilter getMinificationFilter(bool linear, bool mipmaps) {
    if (mipmaps) {
        return linear ? KTextureFilter::linearMipmapLinear : KTextureFilter::nearestMipmapNearest;
    }
    // Without mipmaps a picture shrinks and grows with the same filter.
    return getMagnificationFilter(linear);
}

KTextureFilter getMagnificationFilter(bool linear) {
    return linear ? KTextureFilter::linear : KTextureFilter::nearest;
}

#pragma once

#include <cstdint>
#include <optional>

// The load modes of the KGraphic loaders.
namespace KLoadMode {
constexpr int32_t decodeAndUpload = 0;
// Decodes and keeps the image without touching the device (may run ahead of time).
constexpr int32_t decodeOnly = 1;
// Uploads what an earlier decodeOnly load kept.
constexpr int32_t uploadKept = 2;
}  // namespace KLoadMode

// Codes of KGraphic::setTextureWrap.
enum class KTextureWrap : int32_t {
    clampToEdge = 0,  // the default
    repeat = 1,
    mirroredRepeat = 2,
};

// None for an unknown code, which keeps a picture's wrap mode.
std::optional<KTextureWrap> getTextureWrapFromCode(int32_t code);

// Texture filters. A picture is nearest (the default) or linear; with mipmaps on it minifies
// with the mipmapped form of the same filter.
enum class KTextureFilter : int32_t {
    nearest = 0,
    linear = 1,
    nearestMipmapNearest = 2,
    linearMipmapLinear = 3,
};

KTextureFilter getMinificationFilter(bool linear, bool mipmaps);
KTextureFilter getMagnificationFilter(bool linear);

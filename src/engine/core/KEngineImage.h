#pragma once

#include <cstdint>

// Image type codes and the choice of a type from a file name.
class KEngineImage {
public:
    static constexpr int32_t kTypeNone = -1;
    static constexpr int32_t kTypeBmp = 0;
    static constexpr int32_t kTypeJpeg = 1;
    static constexpr int32_t kTypeTga = 2;
    static constexpr int32_t kTypePng = 3;
    static constexpr int32_t kTypeGif = 4;
    static constexpr int32_t kTypeWebp = 5;

    // The type named by the text from the last '.' of the whole name to its end, letter case
    // ignored: ".bmp", ".jpg", ".tga", ".png", ".gif" or ".webp"; anything else (".jpeg", a name
    // without a point, a point in a folder name) gives kTypeNone.
    static int32_t getFormatFromExtension(const char* fileName);
};

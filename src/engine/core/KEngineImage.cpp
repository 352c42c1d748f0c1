/*
 * Picks an image type from a file name's extension alone, ignoring ASCII case and never opening
 * the file.
 */
#include "engine/core/KEngineImage.h"

#include <cstring>
#include <string>

#include "engine/core/AsciiCase.h"

int32_t KEngineImage::getFormatFromExtension(const char* fileName) {
    if (fileName == nullptr) {
        return kTypeNone;
    }
    // The text from the last point on must match a whole entry: "a.b.PNG" gives ".png", while
    // "v1.2/logo" gives ".2/logo" and so kTypeNone.
    const char* const point = std::strrchr(fileName, '.');
    if (point == nullptr) {
        return kTypeNone;
    }
    const std::string extension = foldAsciiCase(point);
    struct Known {
        const char* extension;
        int32_t type;
    };
    static constexpr Known known[] = {{".bmp", kTypeBmp},  {".tga", kTypeTga}, {".png", kTypePng},
                                      {".jpg", kTypeJpeg}, {".gif", kTypeGif}, {".webp", kTypeWebp}};
    for (const Known& entry : known) {
        if (extension == entry.extension) {
            return entry.type;
        }
    }
    return kTypeNone;
}

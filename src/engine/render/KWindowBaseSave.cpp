/*
 * Settles the size of a saved picture and writes an image to disk, encoding it in memory first and
 * handing the finished bytes to platform::replaceFile.
 */
#include <memory>
#include <string>

#include "engine/core/KEngineLog.h"
#include "engine/core/image/KImagePixels.h"
#include "engine/render/KWindowBase.h"
#include "platform/system/FileReplace.h"

namespace {

constexpr int32_t kSavedScreenshotQuality = 94;

}  // namespace

std::optional<std::pair<int32_t, int32_t>> KWindowBase::getSaveSize(int32_t width, int32_t height) const {
    // Zero stands for the game's own size on that side alone: 0 x 300 in an 800 x 600 game gives
    // 800 x 300.
    const int32_t wantedWidth = width == 0 ? gameWidth : width;
    const int32_t wantedHeight = height == 0 ? gameHeight : height;
    if (wantedWidth <= 0 || wantedHeight <= 0 || imagePixelCount(wantedWidth, wantedHeight) < 0) {
        return std::nullopt;
    }
    return std::make_pair(wantedWidth, wantedHeight);
}

bool KWindowBase::writeImageFile(const KImageBuffer& image, const char* fileName, int32_t imageType, const char* area) {
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!image.encode(imageType, bytes, size, kSavedScreenshotQuality)) {
        KEngineLog::log("%s: failed to encode image in format %d for saveBackBuffer", area, imageType);
        return false;
    }
    // Takes ownership of the encoder's array, so each return below frees it.
    const std::unique_ptr<uint8_t[]> encoded(bytes);
    // The name is checked after encoding, so an encoding failure is logged even when there is no
    // name.
    if (fileName == nullptr || fileName[0] == '\0') {
        return false;
    }
    std::string target(fileName);
    for (char& c : target) {
        if (c == '\\') {
            c = '/';
        }
    }
    return platform::replaceFile(target, encoded.get(), size);
}

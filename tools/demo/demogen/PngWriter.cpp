/*
 * Turns raw RGBA pixels into PNG bytes in memory, and puts bytes or text on disk. Encoding and
 * writing are separate steps that the caller joins: encodeRgbaPng reports failure as an empty
 * vector, which writeContent refuses in turn. The text overloads view their string as bytes and
 * forward to the byte overloads, where the work is done.
 */
#include "demo/demogen/PngWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBuffer.h"

namespace demogen {

std::vector<uint8_t> encodeRgbaPng(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) {
    // The INT32_MAX limits serve the signed size fields of KImageBuffer and also rule out sizes
    // whose byte count would wrap at 64 bits.
    if (static_cast<uint64_t>(width) * height * 4 != rgba.size() || width == 0 || height == 0 || width > INT32_MAX ||
        height > INT32_MAX) {
        return {};
    }
    // The engine's own encoder: what it writes, its decoder reads.
    const size_t count = rgba.size() / 4;
    const std::unique_ptr<uint32_t[]> pixels(new uint32_t[count]);
    std::memcpy(pixels.get(), rgba.data(), rgba.size());
    KImageBuffer image;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.pixels = pixels.get();
    image.hasAlpha = false;
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0xFF) {
            image.hasAlpha = true;
            break;
        }
    }
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!image.encode(KEngineImage::kTypePng, bytes, size, 100)) {
        return {};
    }
    // Owns the encoder's array from here on, so that it is freed even if the copy into the vector
    // throws.
    const std::unique_ptr<uint8_t[]> owned(bytes);
    return std::vector<uint8_t>(owned.get(), owned.get() + size);
}

bool writeFile(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here. The
    // close runs after a short write too.
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

bool writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool writeContent(const char* tool, const std::string& path, std::span<const uint8_t> bytes) {
    std::error_code error;
    // The error is left unread: a folder that could not be made shows up as a failed open in
    // writeFile.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (bytes.empty() || !writeFile(path, bytes)) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
        return false;
    }
    return true;
}

bool writeContent(const char* tool, const std::string& path, const std::string& text) {
    return writeContent(tool, path,
                        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace demogen

#include "demo/demogen/PngWriter.h"

#include <cstdio>
#include <filesystem>

#include <png.h>

namespace demogen {

std::vector<uint8_t> encodeRgbaPng(uint32_t width, uint32_t height, std::span<const uint8_t> rgba) {
    if (static_cast<uint64_t>(width) * height * 4 != rgba.size() || width == 0 || height == 0) {
        return {};
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0) {
        return {};
    }
    std::vector<uint8_t> out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        return {};
    }
    out.resize(size);
    return out;
}

bool writeFile(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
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

}  // namespace demogen

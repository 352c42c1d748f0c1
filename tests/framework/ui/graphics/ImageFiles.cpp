/*
 * Builds small PNG, WebP and JPEG files in memory and returns their bytes as strings, ready to be
 * written to a test folder. The two colour formats share one step that unpacks pixel words into
 * red, green, blue, alpha bytes.
 */
#include "ImageFiles.h"

#include <webp/encode.h>

#include "fixtures/JpegFixture.h"
#include "support/PngFixture.h"

namespace {

std::vector<uint8_t> rgbaBytes(const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> bytes;
    for (const uint32_t pixel : pixels) {
        // Shifting from the low byte up gives the same order on any machine: 0xFF112233 becomes
        // 33, 22, 11, FF.
        for (int32_t shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(pixel >> shift));
        }
    }
    return bytes;
}

}  // namespace

std::string pngFile(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    PngFixture fixture;
    fixture.width = static_cast<uint32_t>(width);
    fixture.height = static_cast<uint32_t>(height);
    // PNG colour type 6 is RGB with alpha, matching the four bytes per pixel from rgbaBytes.
    fixture.colorType = 6;
    fixture.samples = rgbaBytes(pixels);
    const std::vector<uint8_t> file = fixture.encode();
    return std::string(file.begin(), file.end());
}

std::string webpFile(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    const std::vector<uint8_t> bytes = rgbaBytes(pixels);
    uint8_t* output = nullptr;
    // The row stride is width * 4 bytes. The encoder reads height rows of it, so pixels must hold
    // at least width * height words.
    const size_t size = WebPEncodeLosslessRGBA(bytes.data(), width, height, width * 4, &output);
    std::string file(reinterpret_cast<const char*>(output), size);
    // The encoder allocated the output, so it is copied into the string first and then freed with
    // the library's own function.
    WebPFree(output);
    return file;
}

std::string jpegFile(int32_t width, int32_t height, uint8_t level) {
    JpegFixture fixture;
    fixture.width = static_cast<uint32_t>(width);
    fixture.height = static_cast<uint32_t>(height);
    // One component means grey, so one sample per pixel is enough.
    fixture.components = 1;
    fixture.samples.assign(static_cast<size_t>(width) * static_cast<size_t>(height), level);
    const std::vector<uint8_t> file = fixture.encode();
    return std::string(file.begin(), file.end());
}

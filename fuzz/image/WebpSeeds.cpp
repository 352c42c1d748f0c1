/*
 * Encodes generated pictures with libwebp, lossy and lossless, each with and without alpha, and
 * adds a lossy file cut to half its length.
 */
#include <webp/encode.h>

#include "image/ImageSeeds.h"

namespace {

enum class Form { lossy, lossless };

// The seed picture as R,G,B(,A) bytes, encoded by libwebp's own encoder.
std::vector<uint8_t> webp(int32_t width, int32_t height, bool hasAlpha, Form form) {
    KImageBuffer image = imageseeds::picture(width, height, hasAlpha);
    const int step = hasAlpha ? 4 : 3;
    std::vector<uint8_t> samples;
    for (int32_t i = 0; i < width * height; ++i) {
        for (int channel = 0; channel < step; ++channel) {
            // Red sits in a pixel's lowest byte, so shifts of 0, 8, 16 and 24 give R, G, B and A:
            // 0x80112233 is stored as 33 22 11 80.
            samples.push_back(static_cast<uint8_t>(image.pixels[i] >> (8 * channel)));
        }
    }
    image.freePixels();
    uint8_t* output = nullptr;
    const int stride = width * step;
    size_t size = 0;
    if (form == Form::lossless) {
        size = hasAlpha ? WebPEncodeLosslessRGBA(samples.data(), width, height, stride, &output)
                        : WebPEncodeLosslessRGB(samples.data(), width, height, stride, &output);
    } else {
        size = hasAlpha ? WebPEncodeRGBA(samples.data(), width, height, stride, 75, &output)
                        : WebPEncodeRGB(samples.data(), width, height, stride, 75, &output);
    }
    // libwebp allocates the output, so the bytes are copied before WebPFree releases it. A failed
    // encode returns a size of 0, which gives an empty seed.
    std::vector<uint8_t> out(output, output + size);
    WebPFree(output);
    return out;
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    std::vector<uint8_t> cut = webp(13, 9, false, Form::lossy);
    // Only the first half stays, so the data ends before the length that its RIFF header declares.
    cut.resize(cut.size() / 2);
    return {
            {"lossy", webp(13, 9, false, Form::lossy)},
            {"lossy-alpha", webp(7, 5, true, Form::lossy)},
            {"lossless", webp(11, 6, false, Form::lossless)},
            {"lossless-alpha", webp(5, 8, true, Form::lossless)},
            {"cut", cut},
    };
}

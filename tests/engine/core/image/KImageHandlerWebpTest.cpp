/*
 * Encodes generated pictures in memory with libwebp and decodes them again through
 * KImageHandlerWebp. Lossless files must give back the source pixels, lossy ones are held against
 * the library's own decode, and damaged ones must fail and leave no pixels. The encoder's output
 * is first moved into a vector, so no test touches the disk.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImageHandlerWebp.h"

namespace kimage_handler_webp_test {

namespace {

// Red goes in the lowest byte, so a little-endian word lies in memory as R, G, B, A: rgba(1, 2, 3,
// 255) is 0xFF030201.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Copies the encoder's output, then releases it with WebPFree because libwebp allocated it. The
// pointer passed in is dead afterwards.
std::vector<uint8_t> owned(uint8_t* bytes, size_t size) {
    std::vector<uint8_t> out(bytes, bytes + size);
    WebPFree(bytes);
    return out;
}

bool decode(const std::vector<uint8_t>& file, KImageBufferHolder& holder) {
    KImageHandlerWebp handler;
    return handler.decode(file.data(), static_cast<uint32_t>(file.size()), holder.image);
}

}  // namespace

TEST(KImageHandlerWebp, LosslessFilesDecodeExactly) {
    const int width = 17;
    const int height = 9;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> rgbaBytes;
    std::vector<uint32_t> opaque;
    std::vector<uint32_t> translucent;
    for (int i = 0; i < width * height; ++i) {
        // The casts keep the low byte, so each channel follows its own pattern: at i = 100 red is
        // 300 - 256 = 44, green is 1100 - 1024 = 76 and blue is 155.
        const uint8_t r = static_cast<uint8_t>(i * 3), g = static_cast<uint8_t>(i * 11), b = static_cast<uint8_t>(~i);
        // Never 0: the lossless encoder may drop the colour of fully transparent pixels.
        const uint8_t a = static_cast<uint8_t>(1 + (i * 29) % 255);
        rgb.insert(rgb.end(), {r, g, b});
        rgbaBytes.insert(rgbaBytes.end(), {r, g, b, a});
        opaque.push_back(rgba(r, g, b, 255));
        translucent.push_back(rgba(r, g, b, a));
    }
    uint8_t* output = nullptr;
    const size_t rgbSize = WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &output);
    const std::vector<uint8_t> rgbFile = owned(output, rgbSize);
    // The first file's memory is already freed by owned(), so output can be reused here.
    const size_t rgbaSize = WebPEncodeLosslessRGBA(rgbaBytes.data(), width, height, width * 4, &output);
    const std::vector<uint8_t> rgbaFile = owned(output, rgbaSize);

    KImageBufferHolder withoutAlpha;
    ASSERT_TRUE(decode(rgbFile, withoutAlpha));
    EXPECT_FALSE(withoutAlpha.image.hasAlpha);
    EXPECT_EQ(std::vector<uint32_t>(withoutAlpha.image.pixels, withoutAlpha.image.pixels + width * height), opaque);

    KImageBufferHolder withAlpha;
    ASSERT_TRUE(decode(rgbaFile, withAlpha));
    EXPECT_TRUE(withAlpha.image.hasAlpha);
    EXPECT_EQ(withAlpha.image.width, width);
    EXPECT_EQ(std::vector<uint32_t>(withAlpha.image.pixels, withAlpha.image.pixels + width * height), translucent);
}

TEST(KImageHandlerWebp, LossyFilesDecodeAsTheLibraryDoes) {
    std::vector<uint8_t> rgb(32 * 24 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<uint8_t>(i * 7 / 3);
    }
    uint8_t* output = nullptr;
    const size_t size = WebPEncodeRGB(rgb.data(), 32, 24, 32 * 3, 80, &output);
    const std::vector<uint8_t> file = owned(output, size);
    int width = 0;
    int height = 0;
    // Quality 80 alters the samples, so the source picture cannot serve as the expected result.
    uint8_t* const reference = WebPDecodeRGBA(file.data(), file.size(), &width, &height);
    ASSERT_NE(reference, nullptr);
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    EXPECT_FALSE(holder.image.hasAlpha);
    // The byte vectors also differ if the reference has another size than 32 x 24, as their
    // lengths then disagree.
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(holder.image.pixels),
                                   reinterpret_cast<uint8_t*>(holder.image.pixels) + 32 * 24 * 4),
              std::vector<uint8_t>(reference, reference + width * height * 4));
    WebPFree(reference);
}

TEST(KImageHandlerWebp, BrokenFilesFailAndEncodingIsNotSupported) {
    std::vector<uint8_t> rgb(16 * 16 * 3, 90);
    uint8_t* output = nullptr;
    const size_t size = WebPEncodeLosslessRGB(rgb.data(), 16, 16, 16 * 3, &output);
    const std::vector<uint8_t> file = owned(output, size);
    // Three cuts: the bare RIFF tag, the 12-byte RIFF header plus one 8-byte chunk header without
    // its payload, and a file lacking just its last 5 bytes.
    for (const std::vector<uint8_t>& broken :
         {std::vector<uint8_t>{'R', 'I', 'F', 'F'}, std::vector<uint8_t>(file.begin(), file.begin() + 20),
          std::vector<uint8_t>(file.begin(), file.end() - 5)}) {
        KImageBufferHolder holder;
        EXPECT_FALSE(decode(broken, holder)) << broken.size();
        EXPECT_EQ(holder.image.pixels, nullptr);
    }
    KImageBufferHolder holder;
    // A real one-pixel image, so that encode() cannot be failing merely for want of pixels.
    holder.image.set(1, 1, false, new uint32_t[1]{0});
    KImageHandlerWebp handler;
    uint8_t* bytes = nullptr;
    uint32_t written = 0;
    EXPECT_FALSE(handler.encode(bytes, written, holder.image, 90));
    EXPECT_EQ(bytes, nullptr);
}

}  // namespace kimage_handler_webp_test

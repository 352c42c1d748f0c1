/*
 * Checks KImageBuffer, a record of size, alpha flag and pixel pointer that is copied without
 * copying its pixels. The tests cover its record operations, refused image types, encoding and
 * decoding back, and resampling. Most of them put pixels into a KImageBufferHolder through fill.
 * Resampling is compared with hand-worked pixels and with referenceResample, a slow version that
 * handles one channel and one neighbour at a time.
 */
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBuffer.h"
#include "engine/core/KImageBufferHolder.h"

namespace kimage_buffer_test {

namespace {

// Red is the lowest byte, so rgba(1, 2, 3, 4) is 0x04030201. Values above 255 would spill into the
// next channel.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Fills a holder with a copy of the words.
void fill(KImageBufferHolder& holder, int32_t width, int32_t height, const std::vector<uint32_t>& words,
          bool hasAlpha = true) {
    // The array comes from new[] and is handed to the holder's image, so the tests do not delete
    // it. The words must number width times height, which is not checked here.
    uint32_t* const pixels = new uint32_t[words.size()];
    std::copy(words.begin(), words.end(), pixels);
    holder.image.set(width, height, hasAlpha, pixels);
}

// The resampler as the algorithm states it, one channel and one neighbour at a time.
std::vector<uint32_t> referenceResample(const std::vector<uint32_t>& source, int32_t width, int32_t height,
                                        int32_t newWidth, int32_t newHeight) {
    std::vector<uint32_t> out;
    // Steps are 16.16 fixed point and need 64 bits: a width of 40000 times 65536 is 2621440000,
    // more than an int32_t holds.
    const int64_t stepX = static_cast<int64_t>(width) * 65536 / newWidth;
    const int64_t stepY = static_cast<int64_t>(height) * 65536 / newHeight;
    for (int32_t j = 0; j < newHeight; ++j) {
        const int64_t sy = 32768 + j * stepY;
        const int64_t y0 = (sy - 32768) >> 16;
        const int64_t yB = sy >> 16;
        const int64_t yA = yB - 1;
        for (int32_t i = 0; i < newWidth; ++i) {
            const int64_t sx = 32768 + i * stepX;
            const int64_t x0 = (sx - 32768) >> 16;
            const int64_t xB = sx >> 16;
            const int64_t xA = xB - 1;
            const int64_t neighbours[4][2] = {{xA, yA}, {xB, yA}, {xA, yB}, {xB, yB}};
            uint32_t word = 0;
            for (int channel = 0; channel < 4; ++channel) {
                uint32_t sum = 0;
                for (const auto& n : neighbours) {
                    int64_t x = n[0];
                    int64_t y = n[1];
                    // If either coordinate is outside, both are replaced by the base pixel. Going
                    // from 1 to 4 wide, the step is 16384, so at i = 3 sx is 81920 and xB is 1,
                    // outside; x0 is 49152 >> 16 = 0, which is inside.
                    if (x < 0 || x >= width || y < 0 || y >= height) {
                        x = x0;
                        y = y0;
                    }
                    sum += (source[static_cast<size_t>(y * width + x)] >> (8 * channel)) & 0xFF;
                }
                word |= (sum >> 2) << (8 * channel);
            }
            out.push_back(word);
        }
    }
    return out;
}

}  // namespace

TEST(KImageBuffer, RecordOperations) {
    KImageBuffer image;
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.pixels, nullptr);
    uint32_t* const pixels = new uint32_t[6];
    image.set(3, 2, true, pixels);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(image.pixels, pixels);
    const KImageBuffer copy = image;
    EXPECT_EQ(copy.pixels, pixels) << "a copy shares the array";
    // The copy still holds the old address after this, so its pixels must not be read again.
    image.freePixels();
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 3) << "width and height stay";
    image.releasePixels();  // nothing left to free
    image.set(1, 1, false, new uint32_t[1]);
    image.releasePixels();
    EXPECT_EQ(image.pixels, nullptr);
    image.clear();
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_FALSE(image.hasAlpha);
}

TEST(KImageBuffer, UnknownTypesFailAndTouchNothing) {
    KImageBufferHolder holder;
    fill(holder, 1, 1, {rgba(1, 2, 3, 4)});
    const KImageBuffer before = holder.image;
    // The data begins with the BMP signature, so a decoder that went by content instead of the
    // type number could be tempted to accept it.
    const uint8_t data[] = {'B', 'M', 0, 0};
    for (const int32_t type : {-1, 6, 100}) {
        EXPECT_FALSE(holder.image.decode(type, data, sizeof data)) << type;
        EXPECT_EQ(holder.image.pixels, before.pixels);
        EXPECT_EQ(holder.image.width, 1);
        uint8_t* bytes = nullptr;
        // An arbitrary non-zero start value, so that a failed encode that resets the size is
        // noticed.
        uint32_t size = 77;
        EXPECT_FALSE(holder.image.encode(type, bytes, size, 90)) << type;
        EXPECT_EQ(bytes, nullptr);
        EXPECT_EQ(size, 77u);
    }
}

TEST(KImageBuffer, GifAndWebpDoNotEncode) {
    KImageBufferHolder holder;
    fill(holder, 1, 1, {rgba(1, 2, 3, 4)});
    for (const int32_t type : {KEngineImage::kTypeGif, KEngineImage::kTypeWebp}) {
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
        EXPECT_FALSE(holder.image.encode(type, bytes, size, 90)) << type;
        EXPECT_EQ(bytes, nullptr);
    }
}

TEST(KImageBuffer, EveryEncodableTypeRoundTripsThroughDecode) {
    KImageBufferHolder holder;
    std::vector<uint32_t> words;
    // Alpha is 255 throughout to match the image being filled without alpha. The largest i is 11,
    // which keeps the channels within 35 to 255 for green and at most 220 for red.
    for (uint32_t i = 0; i < 12; ++i) {
        words.push_back(rgba(i * 20, 255 - i * 20, i * 7, 255));
    }
    fill(holder, 4, 3, words, false);
    // The decoded words are compared exactly, so a format that loses detail can't join this list.
    for (const int32_t type : {KEngineImage::kTypeBmp, KEngineImage::kTypeTga, KEngineImage::kTypePng}) {
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(holder.image.encode(type, bytes, size, 90)) << type;
        KImageBufferHolder decoded;
        EXPECT_TRUE(decoded.image.decode(type, bytes, size)) << type;
        // The encoded bytes belong to the caller, who frees them with delete[].
        delete[] bytes;
        ASSERT_EQ(decoded.image.width, 4);
        ASSERT_EQ(decoded.image.height, 3);
        EXPECT_FALSE(decoded.image.hasAlpha);
        EXPECT_EQ(std::vector<uint32_t>(decoded.image.pixels, decoded.image.pixels + 12), words) << type;
    }
}

TEST(KImageBuffer, ResampleTwoByTwoToOneKeepsTheTopLeftPixel) {
    KImageBufferHolder holder;
    fill(holder, 2, 2, {rgba(10, 20, 30, 40), rgba(200, 200, 200, 200), rgba(90, 90, 90, 90), rgba(1, 1, 1, 1)});
    // The sample point is 32768, so the neighbours are columns and rows -1 and 0. Three of the
    // four lie outside and fall back to pixel 0, which makes the mean that pixel itself and not an
    // average of the image.
    holder.image.resample(1, 1);
    ASSERT_EQ(holder.image.width, 1);
    ASSERT_EQ(holder.image.height, 1);
    EXPECT_EQ(holder.image.pixels[0], rgba(10, 20, 30, 40));
    EXPECT_TRUE(holder.image.hasAlpha);
}

TEST(KImageBuffer, ResampleFourByFourToTwo) {
    KImageBufferHolder holder;
    std::vector<uint32_t> words(16);
    for (uint32_t i = 0; i < 16; ++i) {
        words[i] = rgba(i * 10, i * 3, 255 - i, 100 + i);
    }
    fill(holder, 4, 4, words);
    holder.image.resample(2, 2);
    ASSERT_EQ(holder.image.width, 2);
    EXPECT_EQ(holder.image.pixels[0], words[0]);
    // Mean of (1,1), (2,1), (1,2), (2,2): indices 5, 6, 9, 10.
    const auto mean = [&](int shift) {
        return ((((words[5] >> shift) & 0xFF) + ((words[6] >> shift) & 0xFF) + ((words[9] >> shift) & 0xFF) +
                 ((words[10] >> shift) & 0xFF)) >>
                2);
    };
    // Each channel is averaged by itself and rounded down: green is 15 + 18 + 27 + 30 = 90, and 90
    // >> 2 = 22.
    EXPECT_EQ(holder.image.pixels[3], rgba(mean(0), mean(8), mean(16), mean(24)));
}

TEST(KImageBuffer, ResampleMeansTruncate) {
    KImageBufferHolder holder;
    // 4 x 4 to 2 x 2: output (1,1) averages (1,1), (2,1), (1,2), (2,2).
    std::vector<uint32_t> words(16, rgba(1, 1, 1, 1));
    words[10] = rgba(2, 2, 2, 2);
    fill(holder, 4, 4, words);
    // Index 10 is pixel (2,2), so each channel sums to 1 + 1 + 1 + 2 = 5, and 5 >> 2 = 1.
    holder.image.resample(2, 2);
    EXPECT_EQ(holder.image.pixels[3], rgba(1, 1, 1, 1));
}

TEST(KImageBuffer, ResampleThatChangesNothing) {
    struct Case {
        int32_t width;
        int32_t height;
    };
    for (const Case c : {Case{3, 2}, Case{0, 2}, Case{3, 0}, Case{-4, 2}, Case{3, -1}}) {
        KImageBufferHolder holder;
        fill(holder, 3, 2, {1, 2, 3, 4, 5, 6});
        // Comparing addresses shows that the same array is kept, not replaced by an equal one.
        const uint32_t* const before = holder.image.pixels;
        holder.image.resample(c.width, c.height);
        EXPECT_EQ(holder.image.pixels, before) << c.width << " x " << c.height;
        EXPECT_EQ(holder.image.width, 3);
        EXPECT_EQ(holder.image.height, 2);
    }
    // A size without pixels must also be left alone; the record owns nothing, so it needs no
    // holder.
    KImageBuffer empty;
    empty.width = 4;
    empty.height = 4;
    empty.resample(2, 2);
    EXPECT_EQ(empty.pixels, nullptr);
    EXPECT_EQ(empty.width, 4);
}

TEST(KImageBuffer, ResampleMatchesTheStatedAlgorithmAtAnySize) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t newWidth;
        int32_t newHeight;
    };
    // Covers shrinking, enlarging, a mix of both, single pixels and sides of 40000, where the
    // fixed point positions pass the range of an int32_t.
    const Case cases[] = {{16, 12, 8, 6},   {16, 12, 25, 19}, {7, 5, 3, 11},    {1, 1, 4, 3},    {5, 9, 1, 1},
                          {33, 17, 32, 16}, {10, 1, 3, 1},    {3, 40000, 2, 3}, {40000, 2, 3, 1}};
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        std::vector<uint32_t> words(static_cast<size_t>(c.width) * c.height);
        for (uint32_t& word : words) {
            word = random();
        }
        KImageBufferHolder holder;
        fill(holder, c.width, c.height, words);
        holder.image.resample(c.newWidth, c.newHeight);
        ASSERT_EQ(holder.image.width, c.newWidth);
        ASSERT_EQ(holder.image.height, c.newHeight);
        const std::vector<uint32_t> expected = referenceResample(words, c.width, c.height, c.newWidth, c.newHeight);
        EXPECT_EQ(std::vector<uint32_t>(holder.image.pixels, holder.image.pixels + expected.size()), expected)
                << c.width << " x " << c.height << " to " << c.newWidth << " x " << c.newHeight;
    }
}

}  // namespace kimage_buffer_test

/*
 * Checks PNG decoding and encoding through KImageHandlerPng, including the CgBI variant with
 * swapped and premultiplied channels. PngFixture writes a file from raw samples, CgbiFixture
 * converts such a file, and some tests then patch header bytes or insert a chunk by hand, which
 * means computing the CRC again. The handler decodes into a KImageBufferHolder, whose packed
 * pixels are compared with exact values because PNG is lossless. The messages expected from
 * failures and warnings are read from a CapturingLogSink that is created before the decode it
 * observes.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImageHandlerPng.h"
#include "support/CapturingLogSink.h"
#include "support/CgbiFixture.h"
#include "support/PngFixture.h"

namespace kimage_handler_png_test {

namespace {

// Red goes into the lowest byte and alpha into the highest: rgba(10, 20, 30, 40) is 0x281E140A.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Each call has its own handler, so nothing kept in a handler object can pass from one file to the
// next.
bool decode(const std::vector<uint8_t>& file, KImageBufferHolder& holder) {
    KImageHandlerPng handler;
    return handler.decode(file.data(), static_cast<uint32_t>(file.size()), holder.image);
}

// Reads width * height pixels through the raw pointer, so the image has to be a decoded or a
// filled one.
std::vector<uint32_t> pixelsOf(const KImageBuffer& image) {
    return std::vector<uint32_t>(image.pixels, image.pixels + image.width * image.height);
}

// Inserts a chunk with a correct CRC right after IHDR.
std::vector<uint8_t> withChunkAfterHeader(std::vector<uint8_t> png, const char* type, std::vector<uint8_t> data) {
    // A chunk opens with its length, highest byte first. It counts the data alone, so two data
    // bytes give 0, 0, 0, 2.
    std::vector<uint8_t> chunk = {static_cast<uint8_t>(data.size() >> 24), static_cast<uint8_t>(data.size() >> 16),
                                  static_cast<uint8_t>(data.size() >> 8), static_cast<uint8_t>(data.size())};
    // Exactly four characters are taken from type, so it must point to at least that many.
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, which is why the first four bytes
    // are passed over.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
    chunk.insert(chunk.end(), {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                               static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)});
    // The signature takes 8 bytes and the IHDR chunk 25: 4 of length, 4 of type, 13 of data and 4
    // of CRC. Inserting at 33 keeps IHDR first, as the format demands.
    png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end());
    return png;
}

}  // namespace

TEST(KImageHandlerPng, SixteenBitRgbBecomesEightBitOpaque) {
    // Samples are two bytes each, high byte first, and the high byte is what remains: 0x1234
    // becomes 0x12 and 0x0001 becomes 0x00.
    const PngFixture fixture{.width = 2,
                             .height = 1,
                             .colorType = 2,
                             .bitDepth = 16,
                             .samples = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00}};
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(fixture.encode(), holder));
    EXPECT_FALSE(holder.image.hasAlpha);
    EXPECT_EQ(pixelsOf(holder.image),
              (std::vector<uint32_t>{rgba(0x12, 0x56, 0x9A, 255), rgba(0xFF, 0x00, 0x80, 255)}));
}

TEST(KImageHandlerPng, PaletteWithTransparencyGivesAlpha) {
    // The alpha list is shorter than the palette, which PNG permits: entry 0 is transparent, entry
    // 1 gets 128 and entry 2, without a value, is opaque.
    const PngFixture fixture{.width = 3,
                             .height = 1,
                             .colorType = 3,
                             .bitDepth = 8,
                             .samples = {0, 1, 2},
                             .palette = {10, 20, 30, 40, 50, 60, 70, 80, 90},
                             .paletteAlpha = {0, 128}};
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(fixture.encode(), holder));
    EXPECT_TRUE(holder.image.hasAlpha);
    EXPECT_EQ(pixelsOf(holder.image),
              (std::vector<uint32_t>{rgba(10, 20, 30, 0), rgba(40, 50, 60, 128), rgba(70, 80, 90, 255)}));
}

TEST(KImageHandlerPng, SmallPaletteDepthsWithoutTransparencyAreOpaque) {
    // Four two-bit indices fit in a byte, first pixel in the highest bits. 0b00011011 holds 0, 1,
    // 2, 3; the fifth pixel is the 1 at the top of the second byte, and the rest of that byte is
    // padding.
    const PngFixture fixture{.width = 5,
                             .height = 1,
                             .colorType = 3,
                             .bitDepth = 2,
                             .samples = {0b00011011, 0b01000000},
                             .palette = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}};
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(fixture.encode(), holder));
    EXPECT_FALSE(holder.image.hasAlpha);
    EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{rgba(1, 1, 1, 255), rgba(2, 2, 2, 255), rgba(3, 3, 3, 255),
                                                             rgba(4, 4, 4, 255), rgba(2, 2, 2, 255)}));
}

TEST(KImageHandlerPng, GreyExpandsToEqualChannels) {
    struct Case {
        int bitDepth;
        std::vector<uint8_t> samples;
        std::vector<uint8_t> levels;
    };
    // Small depths are stretched to the full range: one bit is multiplied by 255, two bits by 85
    // and four bits by 17, so 0x83 gives 136 and 51. Sixteen bits keep the high byte without
    // rounding: 0x10FF gives 0x10, although 0x11 would be nearer.
    const Case cases[] = {
            {1, {0b10100000}, {255, 0, 255, 0}},
            {2, {0b00011011}, {0, 85, 170, 255}},
            {4, {0x0F, 0x83}, {0, 255, 136, 51}},
            {8, {0, 7, 200, 255}, {0, 7, 200, 255}},
            {16, {0x10, 0xFF, 0x20, 0x00, 0x30, 0x01, 0xFF, 0xFF}, {0x10, 0x20, 0x30, 0xFF}},
    };
    for (const Case& c : cases) {
        const PngFixture fixture{.width = 4, .height = 1, .colorType = 0, .bitDepth = c.bitDepth, .samples = c.samples};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(fixture.encode(), holder)) << c.bitDepth;
        EXPECT_FALSE(holder.image.hasAlpha);
        std::vector<uint32_t> expected;
        for (const uint8_t level : c.levels) {
            expected.push_back(rgba(level, level, level, 255));
        }
        EXPECT_EQ(pixelsOf(holder.image), expected) << c.bitDepth;
    }
}

TEST(KImageHandlerPng, TransparentColorsBecomeAlpha) {
    {
        // A grey image uses just the first of the three values. The pixel of level 6 keeps its
        // colour and gets alpha 0, and the image counts as having alpha although its colour type
        // has no such channel.
        const PngFixture fixture{.width = 2,
                                 .height = 1,
                                 .colorType = 0,
                                 .bitDepth = 8,
                                 .samples = {5, 6},
                                 .transparentColor = std::array<uint16_t, 3>{6, 0, 0}};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(fixture.encode(), holder));
        EXPECT_TRUE(holder.image.hasAlpha);
        EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{rgba(5, 5, 5, 255), rgba(6, 6, 6, 0)}));
    }
    {
        // For RGB the three values together name one colour, here that of the first pixel; the
        // second stays opaque.
        const PngFixture fixture{.width = 2,
                                 .height = 1,
                                 .colorType = 2,
                                 .bitDepth = 8,
                                 .samples = {1, 2, 3, 4, 5, 6},
                                 .transparentColor = std::array<uint16_t, 3>{1, 2, 3}};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(fixture.encode(), holder));
        EXPECT_TRUE(holder.image.hasAlpha);
        EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{rgba(1, 2, 3, 0), rgba(4, 5, 6, 255)}));
    }
}

TEST(KImageHandlerPng, GreyWithAlphaIsRefused) {
    // Colour type 4 is grey plus alpha, hence the 2 channels in the message. Plain grey is
    // accepted, as the tests above show.
    const PngFixture fixture{.width = 1, .height = 1, .colorType = 4, .bitDepth = 8, .samples = {9, 200}};
    CapturingLogSink log;
    KImageBufferHolder holder;
    EXPECT_FALSE(decode(fixture.encode(), holder));
    EXPECT_EQ(holder.image.pixels, nullptr);
    EXPECT_TRUE(log.contains("PNG: unsupported number of channels (2)"));
}

TEST(KImageHandlerPng, RgbaExactlyPlainAndInterlaced) {
    const uint32_t width = 13;
    const uint32_t height = 11;
    std::vector<uint8_t> samples;
    std::vector<uint32_t> expected;
    // Alpha runs independently of the colours, so any scaling by alpha would show. Pixel 0 is (0,
    // 1, 255, 0): its blue must survive under zero alpha. The products wrap at 256, so the last
    // pixel, 142, has red 994 stored as 226.
    for (uint32_t i = 0; i < width * height; ++i) {
        const uint8_t r = static_cast<uint8_t>(i * 7);
        const uint8_t g = static_cast<uint8_t>(i * 13 + 1);
        const uint8_t b = static_cast<uint8_t>(255 - i);
        const uint8_t a = static_cast<uint8_t>(i * 31);
        samples.insert(samples.end(), {r, g, b, a});
        expected.push_back(rgba(r, g, b, a));
    }
    // Interlacing changes the order in the file but not the picture, so both rounds share the
    // expected pixels. As 13 and 11 are no multiples of 8, the interlace pattern is cut off at the
    // right and bottom edges.
    for (const bool interlaced : {false, true}) {
        const PngFixture fixture{
                .width = width, .height = height, .colorType = 6, .interlaced = interlaced, .samples = samples};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(fixture.encode(), holder)) << interlaced;
        EXPECT_TRUE(holder.image.hasAlpha);
        EXPECT_EQ(holder.image.width, 13);
        EXPECT_EQ(pixelsOf(holder.image), expected) << interlaced;
    }
}

TEST(KImageHandlerPng, EveryCutOfAFileFailsCleanly) {
    std::vector<uint8_t> samples(8 * 8 * 3);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<uint8_t>(i * 37);
    }
    const std::vector<uint8_t> file = PngFixture{.width = 8, .height = 8, .colorType = 2, .samples = samples}.encode();
    // Runs from one byte to one byte short of the whole file, which would decode. A new sink per
    // length makes sure that this very cut has logged something.
    for (size_t length = 1; length < file.size(); ++length) {
        CapturingLogSink log;
        const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(length));
        KImageBufferHolder holder;
        KImageHandlerPng handler;
        EXPECT_FALSE(handler.decode(cut.data(), static_cast<uint32_t>(cut.size()), holder.image)) << length;
        EXPECT_EQ(holder.image.pixels, nullptr);
        EXPECT_FALSE(log.lines().empty()) << length;
    }
    CapturingLogSink log;
    KImageBufferHolder holder;
    // The last 12 bytes are the IEND chunk, with no data of its own. The pixels are all there, yet
    // the file still fails without it.
    EXPECT_FALSE(decode(std::vector<uint8_t>(file.begin(), file.end() - 12), holder));
    EXPECT_TRUE(log.contains("PNG: library error: Read past end of data"));
}

TEST(KImageHandlerPng, LibraryErrorsAndWarningsAreLogged) {
    const std::vector<uint8_t> file = PngFixture{.colorType = 2, .samples = {1, 2, 3}}.encode();
    {
        std::vector<uint8_t> badCrc = file;
        // 8 bytes of signature, 8 of length and type and 13 of data put the CRC at offset 29.
        // Inverting one of its bytes is enough for a mismatch.
        badCrc[8 + 8 + 13] ^= 0xFF;  // the IHDR CRC
        CapturingLogSink log;
        KImageBufferHolder holder;
        EXPECT_FALSE(decode(badCrc, holder));
        EXPECT_TRUE(log.contains("PNG: library error: IHDR: CRC error")) << ::testing::PrintToString(log.lines());
    }
    {
        CapturingLogSink log;
        KImageBufferHolder holder;
        // An sRGB chunk holds a single byte, so two are invalid. The chunk is optional, so this
        // brings a warning and the picture still decodes.
        EXPECT_TRUE(decode(withChunkAfterHeader(file, "sRGB", {0, 0}), holder));
        EXPECT_TRUE(log.contains("PNG: library warning: sRGB: invalid")) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(holder.image.pixels[0], rgba(1, 2, 3, 255));
    }
}

TEST(KImageHandlerPng, SizesAreCappedBeforeAllocation) {
    struct Case {
        uint32_t width;
        uint32_t height;
        std::string message;
    };
    // The first size is stopped by a limit inside the library. The second passes that check and is
    // refused by the handler: 400000000 pixels would take 1.6 GB at four bytes each.
    const Case cases[] = {
            {70000, 1, "PNG: library warning: Image width exceeds user limit in IHDR"},
            {20000, 20000, "PNG: image too large (20000 x 20000)"},
    };
    const std::vector<uint8_t> file = PngFixture{.colorType = 2, .samples = {1, 2, 3}}.encode();
    for (const Case& c : cases) {
        // Signature and IHDR, 8 + 25 bytes; the patched copy replaces them in front of the
        // unchanged rest.
        std::vector<uint8_t> header(file.begin(), file.begin() + 33);
        for (int i = 0; i < 4; ++i) {
            // Width lies at 16 and height at 20, highest byte first: 70000 is written as 0x00,
            // 0x01, 0x11, 0x70.
            header[16 + i] = static_cast<uint8_t>(c.width >> (24 - 8 * i));
            header[20 + i] = static_cast<uint8_t>(c.height >> (24 - 8 * i));
        }
        // Covers the 4 type bytes and 13 data bytes from offset 12. With the old CRC the file
        // would fail on the checksum and the size checks would not be reached.
        const uint32_t crc = static_cast<uint32_t>(crc32(0, header.data() + 12, 17));
        for (int i = 0; i < 4; ++i) {
            header[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        }
        std::vector<uint8_t> big = header;
        big.insert(big.end(), file.begin() + 33, file.end());
        CapturingLogSink log;
        KImageBufferHolder holder;
        EXPECT_FALSE(decode(big, holder)) << c.width;
        EXPECT_TRUE(log.contains(c.message)) << ::testing::PrintToString(log.lines());
    }
}

TEST(KImageHandlerPng, EncodesAndReportsOnlyTheBytesWritten) {
    for (const bool hasAlpha : {false, true}) {
        KImageBufferHolder holder;
        holder.image.set(1, 1, hasAlpha, new uint32_t[1]{rgba(10, 20, 30, 40)});
        KImageHandlerPng handler;
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(handler.encode(bytes, size, holder.image, 0));
        // Copied by the reported size, then released: the array that encode returns belongs to the
        // caller.
        const std::vector<uint8_t> file(bytes, bytes + size);
        delete[] bytes;
        EXPECT_LT(size, 4102u);
        ASSERT_GT(size, 12u);
        // The closing chunk is 4 bytes of length, 4 of type and 4 of CRC, so its type starts 8
        // bytes before the end. A size that counted unused buffer space would miss it.
        EXPECT_EQ(std::memcmp(file.data() + size - 8, "IEND", 4), 0) << "the file ends with IEND";
        // Offset 25 follows the signature, the length and type of IHDR, two four-byte sides and
        // the bit depth. 6 is RGB with alpha, 2 is RGB.
        EXPECT_EQ(file[25], hasAlpha ? 6 : 2) << "colour type";
        KImageBufferHolder decoded;
        ASSERT_TRUE(decode(file, decoded));
        EXPECT_EQ(decoded.image.hasAlpha, hasAlpha);
        // Without the alpha flag the 40 is not stored, so the pixel comes back opaque.
        EXPECT_EQ(decoded.image.pixels[0], rgba(10, 20, 30, hasAlpha ? 40 : 255));
    }
}

TEST(KImageHandlerPng, NoisyImagesRoundTripExactly) {
    KImageBufferHolder holder;
    const int32_t width = 97;
    const int32_t height = 61;
    uint32_t* const pixels = new uint32_t[width * height];
    uint32_t state = 12345;
    for (int32_t i = 0; i < width * height; ++i) {
        // A fixed seed and unsigned wraparound make the noise the same on each run. It compresses
        // badly, so the 97 * 61 * 4 = 23668 bytes of pixels yield a large file, and the encoder
        // has to deliver far more than in the one-pixel test.
        state = state * 1103515245u + 12345u;
        pixels[i] = state;
    }
    holder.image.set(width, height, true, pixels);
    KImageHandlerPng handler;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(handler.encode(bytes, size, holder.image, 0));
    KImageBufferHolder decoded;
    // The encoded array is the input here, so it can't be released until decode returns. The same
    // handler serves both directions.
    EXPECT_TRUE(handler.decode(bytes, size, decoded.image));
    delete[] bytes;
    EXPECT_EQ(pixelsOf(decoded.image), pixelsOf(holder.image));
}

TEST(KImageHandlerPng, EncoderFailuresReturnFalse) {
    KImageHandlerPng handler;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    KImageBuffer empty;
    EXPECT_FALSE(handler.encode(bytes, size, empty, 0)) << "libpng refuses a width of 0";
    // Has a size but is never given pixels, so the encoder must notice that there is nothing to
    // read.
    KImageBuffer missing;
    missing.width = 3;
    missing.height = 3;
    EXPECT_FALSE(handler.encode(bytes, size, missing, 0));
    EXPECT_EQ(bytes, nullptr);
}

TEST(KImageHandlerPng, CgbiFilesAreSwappedAndUnpremultiplied) {
    // Stored B, G, R, A per pixel, premultiplied.
    const PngFixture fixture{.width = 4,
                             .height = 1,
                             .colorType = 6,
                             .samples = {64, 32, 16, 128, 9, 8, 7, 0, 200, 100, 50, 100, 1, 2, 3, 255}};
    const std::vector<uint8_t> file = CgbiFixture::fromPng(fixture.encode());
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    EXPECT_TRUE(holder.image.hasAlpha);
    EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{rgba(31, 63, 127, 128), rgba(7, 8, 9, 0),
                                                             rgba(127, 255, 254, 100), rgba(3, 2, 1, 255)}));
}

TEST(KImageHandlerPng, CgbiWithoutAlphaIsOnlySwapped) {
    std::vector<uint8_t> samples;
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < 40 * 30; ++i) {
        // The channels rise at different speeds, so a missing swap would show: pixel 300 has blue
        // 44, green 37 and red 220. They are stored blue first but expected red first.
        const uint8_t b = static_cast<uint8_t>(i), g = static_cast<uint8_t>(i >> 3), r = static_cast<uint8_t>(i * 5);
        samples.insert(samples.end(), {b, g, r});
        expected.push_back(rgba(r, g, b, 255));
    }
    for (const bool interlaced : {false, true}) {
        const PngFixture fixture{
                .width = 40, .height = 30, .colorType = 2, .interlaced = interlaced, .samples = samples};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(CgbiFixture::fromPng(fixture.encode()), holder)) << interlaced;
        EXPECT_FALSE(holder.image.hasAlpha);
        EXPECT_EQ(pixelsOf(holder.image), expected) << interlaced;
    }
}

TEST(KImageHandlerPng, CgbiChunkOfTheWrongLengthFails) {
    const PngFixture fixture{.colorType = 6, .samples = {1, 2, 3, 4}};
    CapturingLogSink log;
    KImageBufferHolder holder;
    // The argument 5 makes CgbiFixture write a chunk of a length that the decoder does not accept.
    // The error takes the same route as libpng's own, through the log and a false result.
    EXPECT_FALSE(decode(CgbiFixture::fromPng(fixture.encode(), 5), holder));
    EXPECT_TRUE(log.contains("PNG: library error: Incorrect CgBI chunk length"));
}

}  // namespace kimage_handler_png_test

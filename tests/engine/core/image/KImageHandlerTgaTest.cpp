/*
 * Checks TGA decoding and encoding through KImageHandlerTga. TgaHeader and tga() assemble files
 * byte by byte, the handler decodes them into a KImageBufferHolder, and pixels or log messages are
 * compared with exact values; greyscale files also come from ImageMagick. The colour map read from
 * one file stays in use for later files, even across handler objects, so the order of decodes
 * matters within a test. The case that needs a map nobody has filled therefore runs in a process
 * of its own.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImageHandlerTga.h"
#include "support/CapturingLogSink.h"
#include "support/MagickConvert.h"

namespace kimage_handler_tga_test {

namespace {

// Red is the lowest byte, the reverse of the B, G, R order in the files, so expected values read
// mirrored against the file bytes.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Describes one uncompressed 24-bit pixel unless told otherwise, so a test names just what it
// changes. Designated initialisers have to follow the order of declaration, so moving a field
// breaks the callers.
struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    // 1 is colour-mapped, 2 true colour and 3 greyscale; adding 8 marks run-length packets, as in
    // 10 and 11.
    uint8_t imageType = 2;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    uint8_t depth = 24;
    // Bit 0x10 makes rows run from right to left and bit 0x20 puts the top row first. Zero means
    // left to right, bottom row first.
    uint8_t descriptor = 0;
};

std::vector<uint8_t> tga(const TgaHeader& h, const std::vector<uint8_t>& rest) {
    // The 18 header bytes, with two-byte numbers stored low byte first: a map length of 300
    // becomes 44, 1. The fixed zeros are the first map index and the x and y origin.
    std::vector<uint8_t> out = {h.idLength,
                                h.colorMapType,
                                h.imageType,
                                0,
                                0,
                                static_cast<uint8_t>(h.mapLength),
                                static_cast<uint8_t>(h.mapLength >> 8),
                                h.mapEntryBits,
                                0,
                                0,
                                0,
                                0,
                                static_cast<uint8_t>(h.width),
                                static_cast<uint8_t>(h.width >> 8),
                                static_cast<uint8_t>(h.height),
                                static_cast<uint8_t>(h.height >> 8),
                                h.depth,
                                h.descriptor};
    // Holds whatever follows the header, in file order: ID field, colour map, then pixels.
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// The handler is new for each call, but the colour map is not: it carries over from earlier
// decodes.
bool decode(const std::vector<uint8_t>& file, KImageBufferHolder& holder) {
    KImageHandlerTga handler;
    return handler.decode(file.data(), static_cast<uint32_t>(file.size()), holder.image);
}

// Copies width * height pixels from the raw pointer, so it must follow a successful decode.
std::vector<uint32_t> pixelsOf(const KImageBuffer& image) {
    return std::vector<uint32_t>(image.pixels, image.pixels + image.width * image.height);
}

}  // namespace

TEST(KImageHandlerTga, BottomUpByDefault) {
    // Stored rows: (red, green) then (blue, white); B,G,R order.
    const std::vector<uint8_t> file = tga({.width = 2, .height = 2}, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255});
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    EXPECT_EQ(holder.image.width, 2);
    EXPECT_FALSE(holder.image.hasAlpha);
    // The row stored last is the top of the picture, so blue and white come before red and green.
    EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{rgba(0, 0, 255, 255), rgba(255, 255, 255, 255),
                                                             rgba(255, 0, 0, 255), rgba(0, 255, 0, 255)}));
}

TEST(KImageHandlerTga, DescriptorBitsPlaceTheFirstPixel) {
    struct Case {
        uint8_t descriptor;
        size_t index;  // of the first file pixel in the 2 x 2 result
    };
    // The index is row * 2 + column. With 0x00 the first pixel is bottom left, 2; 0x10 moves it to
    // bottom right, 3; 0x20 gives top left, 0; and both bits give top right, 1.
    for (const Case c : {Case{0x00, 2}, Case{0x10, 3}, Case{0x20, 0}, Case{0x30, 1}}) {
        std::vector<uint8_t> pixels(12, 0);
        // Byte 2 is the red one, because the file order is B, G, R.
        pixels[2] = 200;  // the first pixel is red
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(tga({.width = 2, .height = 2, .descriptor = c.descriptor}, pixels), holder));
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(holder.image.pixels[i], i == c.index ? rgba(200, 0, 0, 255) : rgba(0, 0, 0, 255))
                    << "descriptor " << int{c.descriptor} << " pixel " << i;
        }
    }
}

TEST(KImageHandlerTga, SixteenBitPixelsIgnoreTheTopBit) {
    // Each pixel is a low-byte-first word with five bits per channel, red highest. 0x7FFF and
    // 0xFFFF differ in the top bit alone and give the same opaque white. 0x7C1F has red and blue
    // at 31 and green at 0; 31 is shifted to 248, and the low three bits stay empty.
    for (const uint8_t depth : {15, 16}) {
        KImageBufferHolder holder;
        ASSERT_TRUE(
                decode(tga({.width = 3, .height = 1, .depth = depth}, {0xFF, 0x7F, 0xFF, 0xFF, 0x1F, 0x7C}), holder));
        EXPECT_EQ(pixelsOf(holder.image),
                  (std::vector<uint32_t>{rgba(248, 248, 248, 255), rgba(248, 248, 248, 255), rgba(248, 0, 248, 255)}));
    }
}

TEST(KImageHandlerTga, ThirtyTwoBitsCarryAlpha) {
    KImageBufferHolder holder;
    // The fourth byte is taken as alpha unchanged, so a 0 stays transparent and is not raised to
    // opaque.
    ASSERT_TRUE(decode(tga({.width = 2, .depth = 32}, {1, 2, 3, 4, 5, 6, 7, 0}), holder));
    EXPECT_TRUE(holder.image.hasAlpha);
    EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{rgba(3, 2, 1, 4), rgba(7, 6, 5, 0)}));
}

TEST(KImageHandlerTga, RunLengthPackets) {
    // Width 4: a run of four, then a raw packet of two and a run of two; the ID field is skipped.
    const std::vector<uint8_t> file = tga({.idLength = 3, .imageType = 10, .width = 4, .height = 2, .descriptor = 0x20},
                                          {'a', 'b', 'c', 0x83, 1, 2, 3, 0x01, 10, 11, 12, 20, 21, 22, 0x81, 5, 6, 7});
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(file, holder));
    const uint32_t a = rgba(3, 2, 1, 255);
    EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{a, a, a, a, rgba(12, 11, 10, 255), rgba(22, 21, 20, 255),
                                                             rgba(7, 6, 5, 255), rgba(7, 6, 5, 255)}));
}

TEST(KImageHandlerTga, FailuresLogTheirReason) {
    struct Case {
        std::string what;
        std::vector<uint8_t> file;
        std::string message;
    };
    // Three entries of three bytes. A map length of 4 would need 12 bytes, which is how the map
    // runs past the end below.
    const std::vector<uint8_t> map3 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Supplies the 900 bytes that 300 entries need and one more, so the file is refused for the
    // map length and not for being short.
    std::vector<uint8_t> longMap(300 * 3, 0);
    longMap.push_back(0);
    // Each file breaks one rule, mostly by a narrow margin. 17 bytes are one short of a header,
    // and 11 pixel bytes one short of 2 * 2 * 3. Packet 0x84 is a run of 5 in a row of 4. In the
    // packet cases 0x81 fills the first row before the second lacks a byte, 0x80 covers one of two
    // pixels with no packet after it, and 0x01 promises 6 bytes where 5 follow.
    const Case cases[] = {
            {"short header", std::vector<uint8_t>(17, 0), "TGA: file is too short"},
            {"ID past the end", tga({.idLength = 4}, {1, 2, 3}), "TGA: file is too short"},
            {"map entry size", tga({.colorMapType = 1, .mapLength = 3, .mapEntryBits = 32}, map3),
             "TGA: unsupported color map entry size of 32 bits"},
            {"map past the end", tga({.colorMapType = 1, .mapLength = 4, .mapEntryBits = 24}, map3),
             "TGA: file is too short"},
            {"map longer than the table", tga({.colorMapType = 1, .mapLength = 300, .mapEntryBits = 24}, longMap),
             "TGA: unsupported color map length of 300 entries"},
            {"pixel depth", tga({.depth = 12}, {0, 0}), "TGA: unsupported pixel depth of 12"},
            {"pixels cut short", tga({.width = 2, .height = 2}, std::vector<uint8_t>(11, 0)), "TGA: file is too short"},
            {"run past the row", tga({.imageType = 10, .width = 4}, {0x84, 1, 2, 3}),
             "TGA: decompressing past the end of the current scanline at 0,0; length was 5"},
            {"second row cut short", tga({.imageType = 10, .width = 2, .height = 2}, {0x81, 1, 2, 3, 0x00, 1, 2}),
             "TGA: end of file met while decompressing"},
            {"packet missing", tga({.imageType = 10, .width = 2}, {0x80, 1, 2, 3}),
             "TGA: end of file met while decompressing"},
            {"run pixel missing", tga({.imageType = 10, .width = 2}, {0x81, 1, 2}),
             "TGA: end of file met while decompressing"},
            {"raw pixels missing", tga({.imageType = 10, .width = 2}, {0x01, 1, 2, 3, 4}),
             "TGA: end of file met while decompressing"},
    };
    for (const Case& c : cases) {
        CapturingLogSink log;
        KImageBufferHolder holder;
        EXPECT_FALSE(decode(c.file, holder)) << c.what;
        // Holds as well for the case that fails in its second row, after the first was decoded: no
        // partial picture is handed out.
        EXPECT_EQ(holder.image.pixels, nullptr) << c.what;
        EXPECT_TRUE(log.contains(c.message)) << c.what << ": " << ::testing::PrintToString(log.lines());
    }
}

TEST(KImageHandlerTga, SecondRowOverrunReportsItsRowInDecodingOrder) {
    CapturingLogSink log;
    KImageBufferHolder holder;
    // 0x81 fills the first row, 0x80 sets one pixel of the second, and the next run of 2 starts at
    // column 1, where one pixel is left. The reported row is 1 as counted in the file, although
    // this bottom-up picture shows it at the top.
    EXPECT_FALSE(decode(tga({.imageType = 10, .width = 2, .height = 2}, {0x81, 1, 2, 3, 0x80, 1, 2, 3, 0x81, 1, 2, 3}),
                        holder));
    EXPECT_TRUE(log.contains("TGA: decompressing past the end of the current scanline at 1,1; length was 2"));
}

TEST(KImageHandlerTga, ColorMapsStayForLaterEightBitFiles) {
    // The map comes before the indices 1 and 0. Its entries are B, G, R as well, so index 1 reads
    // 40, 50, 60 and gives rgba(60, 50, 40, 255).
    const std::vector<uint8_t> mapped =
            tga({.colorMapType = 1, .imageType = 1, .mapLength = 2, .mapEntryBits = 24, .width = 2, .depth = 8},
                {10, 20, 30, 40, 50, 60, 1, 0});
    KImageBufferHolder first;
    ASSERT_TRUE(decode(mapped, first));
    EXPECT_EQ(pixelsOf(first.image), (std::vector<uint32_t>{rgba(60, 50, 40, 255), rgba(30, 20, 10, 255)}));
    EXPECT_FALSE(first.image.hasAlpha);

    KImageBufferHolder second;
    // Brings no map of its own and goes through a new handler, yet finds the entries of the first
    // file.
    ASSERT_TRUE(decode(tga({.imageType = 1, .width = 2, .depth = 8}, {0, 1}), second));
    EXPECT_EQ(pixelsOf(second.image), (std::vector<uint32_t>{rgba(30, 20, 10, 255), rgba(60, 50, 40, 255)}));

    // A file that then fails on its depth has still replaced the entries its map holds.
    KImageBufferHolder failed;
    EXPECT_FALSE(
            decode(tga({.colorMapType = 1, .mapLength = 1, .mapEntryBits = 24, .depth = 7}, {7, 8, 9, 0}), failed));
    KImageBufferHolder third;
    ASSERT_TRUE(decode(tga({.imageType = 1, .width = 2, .depth = 8}, {0, 1}), third));
    // The failed file carried a single entry, so index 0 has changed while index 1 still comes
    // from the first file.
    EXPECT_EQ(pixelsOf(third.image), (std::vector<uint32_t>{rgba(9, 8, 7, 255), rgba(60, 50, 40, 255)}));
}

// Greyscale files (image types 3 and 11) hold grey levels, whatever colour map was read before.
TEST(KImageHandlerTga, GreyscaleFilesAreOpaqueGrey) {
    // Fills map entries 0 and 1 with colours that are not grey. If the next file looked its levels
    // up in the map, its first two pixels would show them.
    KImageBufferHolder mapped;
    ASSERT_TRUE(
            decode(tga({.colorMapType = 1, .imageType = 1, .mapLength = 2, .mapEntryBits = 24, .width = 2, .depth = 8},
                       {10, 20, 30, 40, 50, 60, 1, 0}),
                   mapped));

    KImageBufferHolder small;
    ASSERT_TRUE(decode(tga({.imageType = 3, .width = 3, .depth = 8}, {0, 1, 255}), small));
    EXPECT_EQ(pixelsOf(small.image),
              (std::vector<uint32_t>{rgba(0, 0, 0, 255), rgba(1, 1, 1, 255), rgba(255, 255, 255, 255)}));
    EXPECT_FALSE(small.image.hasAlpha);

    const int32_t width = 7;
    const int32_t height = 3;
    std::vector<uint32_t> expected;
    std::vector<uint32_t> picture;
    for (int32_t i = 0; i < width * height; ++i) {
        // 37 is odd, so the 21 levels are all different: the first is 5 and the last is 745,
        // stored as 233.
        const auto level = static_cast<uint32_t>((i * 37 + 5) % 256);
        expected.push_back(rgba(level, level, level, 255));
        picture.push_back(rgba(level, level, level, 0));
    }
    // The same picture is written once plain and once run-length packed, so both greyscale image
    // types are read.
    for (const char* const options :
         {"-type Grayscale -orient TopLeft", "-type Grayscale -orient TopLeft -compress RLE"}) {
        SCOPED_TRACE(options);
        const auto file =
                fixtures::magickConvert(fixtures::ppmPicture(width, height, picture), options, "TGA:grey.tga");
        ASSERT_TRUE(file.has_value());
        // Byte 2 is the image type, and the mask drops the run-length bit: 11 & 7 is 3. It makes
        // sure that the converter really wrote a greyscale file.
        ASSERT_EQ((*file)[2] & 7, 3) << "a greyscale image type";
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(*file, holder));
        EXPECT_EQ(pixelsOf(holder.image), expected);
        EXPECT_FALSE(holder.image.hasAlpha);
    }
}

TEST(KImageHandlerTgaDeathTest, EightBitsWithoutAnyMapAreBlackAtProgramStart) {
    // In this style the child process starts the test program afresh, so its colour map is
    // untouched whatever tests ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, 0 when the three pixels are 0. That includes their
    // alpha, so an unfilled entry is not opaque black. std::exit does not destroy local objects,
    // so the plain KImageBuffer is freed by hand before it.
    EXPECT_EXIT(
            {
                KImageBuffer image;
                const std::vector<uint8_t> file = tga({.imageType = 1, .width = 3, .depth = 8}, {0, 5, 255});
                KImageHandlerTga handler;
                const bool decoded = handler.decode(file.data(), static_cast<uint32_t>(file.size()), image);
                const bool black = decoded && image.pixels[0] == 0 && image.pixels[1] == 0 && image.pixels[2] == 0;
                image.freePixels();
                std::exit(black ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST(KImageHandlerTga, EncodesUncompressedBottomUp) {
    KImageBufferHolder holder;
    holder.image.set(3, 2, false,
                     new uint32_t[6]{rgba(1, 2, 3, 9), rgba(4, 5, 6, 9), rgba(7, 8, 9, 9), rgba(10, 11, 12, 9),
                                     rgba(13, 14, 15, 9), rgba(16, 17, 18, 9)});
    KImageHandlerTga handler;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(handler.encode(bytes, size, holder.image, 0));
    const std::vector<uint8_t> file(bytes, bytes + size);
    delete[] bytes;
    // 18 header bytes and 3 * 2 pixels of 3 bytes. The alpha value 9 is not written while hasAlpha
    // is false.
    EXPECT_EQ(size, 36u);
    // The bottom row is written first and each pixel is reversed, so the file data starts with 12,
    // 11, 10 from the fourth pixel.
    EXPECT_EQ(file, tga({.width = 3, .height = 2}, {12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}));

    // Same pixels, now with their alpha of 9 in the file. The old array has been deleted, and
    // encode puts a new one into bytes.
    holder.image.hasAlpha = true;
    ASSERT_TRUE(handler.encode(bytes, size, holder.image, 0));
    KImageBufferHolder decoded;
    EXPECT_TRUE(handler.decode(bytes, size, decoded.image));
    delete[] bytes;
    EXPECT_EQ(size, 3u * 2 * 4 + 18);
    EXPECT_TRUE(decoded.image.hasAlpha);
    EXPECT_EQ(pixelsOf(decoded.image), pixelsOf(holder.image));
}

TEST(KImageHandlerTga, EncoderRefusesSizesTheHeaderCannotHold) {
    KImageHandlerTga handler;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    KImageBufferHolder wide;
    // The header has 16 bits for a side, so 65535 is the largest it can hold; 65536 would be
    // stored as 0.
    wide.image.set(65536, 1, false, new uint32_t[65536]());
    EXPECT_FALSE(handler.encode(bytes, size, wide.image, 0));
    // A size without pixels: there is nothing to write, and the output pointer must stay null.
    KImageBuffer missing;
    missing.width = 2;
    missing.height = 2;
    EXPECT_FALSE(handler.encode(bytes, size, missing, 0));
    EXPECT_EQ(bytes, nullptr);
}

}  // namespace kimage_handler_tga_test

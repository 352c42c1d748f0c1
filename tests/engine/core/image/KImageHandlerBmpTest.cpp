/*
 * Builds small BMP files byte by byte in memory, decodes them with the BMP handler and compares
 * the pixels with values worked out by hand. A Bmp value describes a file, bytes() lays it out,
 * decode() fills a holder from it, and pixelsOf() copies the result out, top row first. Other
 * tests decode run-length files written by ImageMagick, check what a rejected file logs, and
 * encode images to compare bytes or decode them again. Expected colours hold red in the lowest
 * byte while BMP stores blue first, so triples look reversed between input and expectation.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImageHandlerBmp.h"
#include "support/CapturingLogSink.h"
#include "support/MagickConvert.h"

namespace kimage_handler_bmp_test {

namespace {

// Red sits in the lowest byte and alpha in the highest: rgba(1, 2, 3, 4) is 0x04030201. Nothing is
// masked, so an argument above 255 would spill into the next channel.
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
uint32_t opaque(uint32_t r, uint32_t g, uint32_t b) {
    return rgba(r, g, b, 255);
}

// Stores the low 16 bits, low byte first: 0x1234 becomes 0x34, 0x12. It overwrites bytes in place,
// so the vector must already reach at + 2.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}
// The low half goes first. The upper bits of value passed to the first call are cut off by the
// byte casts in put16.
void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    put16(out, at, value);
    put16(out, at + 2, value >> 16);
}

// Description of one BMP file, filled in by designated initialisers. The defaults give a 1 x 1,
// 24-bit, uncompressed image with no pixel bytes, so a test names just the fields it cares about.
// The fields aren't checked against each other, which lets the failure cases describe
// contradictory files.
struct Bmp {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    // The tests use 0 for plain pixels, 1 for RLE8, 2 for RLE4 and 3 for bit fields; 4 stands in
    // as a method the decoder refuses.
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    // Colour table bytes (4 per entry, or 3 for the core header), or masks for bit fields.
    std::vector<uint8_t> table = {};
    // Copied into the file as they are: the test must supply row order, row padding and run-length
    // codes itself.
    std::vector<uint8_t> pixels = {};

    std::vector<uint8_t> bytes() const {
        // The file header takes 14 bytes, so the table starts at 54 after a 40-byte header and at
        // 26 after the 12-byte core header.
        const size_t tableAt = 14 + headerSize;
        std::vector<uint8_t> out(tableAt, 0);
        out[0] = 'B';
        out[1] = 'M';
        put32(out, 14, headerSize);
        // The core header has 16-bit dimensions and no compression field, so a negative height or
        // a run-length method can't be expressed with it.
        if (headerSize == 12) {
            put16(out, 18, static_cast<uint32_t>(width));
            put16(out, 20, static_cast<uint32_t>(height));
            put16(out, 22, 1);
            put16(out, 24, bitCount);
        } else {
            // The last field here ends at byte 33, so this branch needs a headerSize of at least
            // 20, which is exactly the size one failure case uses.
            put32(out, 18, static_cast<uint32_t>(width));
            put32(out, 22, static_cast<uint32_t>(height));
            put16(out, 26, 1);
            put16(out, 28, bitCount);
            put32(out, 30, compression);
        }
        out.insert(out.end(), table.begin(), table.end());
        // The pixel offset is the size at this moment, after the table and before the pixels. With
        // a 40-byte header and two 4-byte colours it is 54 + 8 = 62. Moving this below the next
        // insert would point it at the end of the file.
        put32(out, 10, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), pixels.begin(), pixels.end());
        // The total file size can be filled in only once the pixels are appended.
        put32(out, 2, static_cast<uint32_t>(out.size()));
        return out;
    }
};

// Three 32-bit masks, passed as Bmp::table so that they land straight after the 40-byte header,
// where bit-field files keep them.
std::vector<uint8_t> masks(uint32_t red, uint32_t green, uint32_t blue) {
    std::vector<uint8_t> out(12);
    put32(out, 0, red);
    put32(out, 4, green);
    put32(out, 8, blue);
    return out;
}

// A table of the given colours as B,G,R,0 entries.
std::vector<uint8_t> table(const std::vector<uint32_t>& colors) {
    // Blue is the third byte of a colour, hence the shift by 16 first: opaque(0, 0, 9) becomes 9,
    // 0, 0, 0. The alpha of the colour is dropped.
    std::vector<uint8_t> out;
    for (const uint32_t c : colors) {
        out.insert(out.end(),
                   {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0});
    }
    return out;
}

// Uses a new handler for each call, so no handler state passes from one file to the next. The
// result lands in holder.image.
bool decode(const std::vector<uint8_t>& file, KImageBufferHolder& holder) {
    KImageHandlerBmp handler;
    return handler.decode(file.data(), static_cast<uint32_t>(file.size()), holder.image);
}

// Needs a successful decode first, since it reads width * height values through the pixel pointer.
std::vector<uint32_t> pixelsOf(const KImageBuffer& image) {
    return std::vector<uint32_t>(image.pixels, image.pixels + image.width * image.height);
}

}  // namespace

// Nine pixel bytes round up to 12. The first file row is filled with 0xEE, so a decoder that took
// padding for pixels would start the next row with a visibly wrong colour.
TEST(KImageHandlerBmp, TwentyFourBitRowsArePaddedToFourBytes) {
    // 3 x 2: each row 9 pixel bytes and 3 fill bytes; the first file row is the bottom one.
    const Bmp bmp{.width = 3, .height = 2, .pixels = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0xEE, 0xEE, 0xEE,
                                                      11, 12, 13, 14, 15, 16, 17, 18, 19, 0,    0,    0}};
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(bmp.bytes(), holder));
    EXPECT_FALSE(holder.image.hasAlpha);
    EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{opaque(13, 12, 11), opaque(16, 15, 14), opaque(19, 18, 17),
                                                             opaque(3, 2, 1), opaque(6, 5, 4), opaque(9, 8, 7)}));
}

// With a negative height the first file row is the top one, and the decoded height is reported as
// positive 2. Two padded rows would need 8 bytes; the data has 7.
TEST(KImageHandlerBmp, NegativeHeightRunsTopDown) {
    const Bmp bmp{.width = 1, .height = -2, .pixels = {1, 2, 3, 0, 4, 5, 6}};
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(bmp.bytes(), holder)) << "the last row may lack its padding";
    EXPECT_EQ(holder.image.height, 2);
    EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{opaque(3, 2, 1), opaque(6, 5, 4)}));
}

TEST(KImageHandlerBmp, IndexedDepths) {
    const uint32_t black = opaque(0, 0, 0);
    const uint32_t red = opaque(255, 0, 0);
    {
        // 10 pixels of 1 bit: 2 bytes, rounded up to 4 per row.
        const Bmp bmp{.width = 10,
                      .height = 2,
                      .bitCount = 1,
                      .table = table({black, red}),
                      .pixels = {0b10000000, 0b01000000, 0xFF, 0xFF, 0b01000000, 0b10000000, 0, 0}};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(bmp.bytes(), holder));
        // The highest bit is the leftmost pixel. The first file row, 0b10000000 0b01000000, sets x
        // 0 and x 9 and becomes image row 1, which gives indices 10 and 19. The second sets x 1
        // and x 8 of row 0. The 0xFF fill bytes must not show.
        std::vector<uint32_t> expected(20, black);
        expected[1] = red;  // top row = second file row
        expected[8] = red;
        expected[10] = red;
        expected[19] = red;
        EXPECT_EQ(pixelsOf(holder.image), expected);
    }
    {
        // The high half of a byte is the left pixel: 0x12 gives entries 1 and 2, then the high
        // half of 0x00 gives entry 0. The height stays at its default of 1.
        const Bmp bmp{
                .width = 3, .bitCount = 4, .table = table({black, red, opaque(0, 0, 9)}), .pixels = {0x12, 0x00, 0, 0}};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(bmp.bytes(), holder));
        EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{red, opaque(0, 0, 9), black}));
    }
    {
        // The table is read as 256 entries; those past the end of the file stay opaque black.
        const Bmp bmp{.width = 2, .bitCount = 8, .table = table({black, red}), .pixels = {1, 200, 0, 0}};
        // After the headers the file holds 8 table bytes and 4 pixel bytes, room for 3 entries, so
        // index 200 lies well past its end.
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(bmp.bytes(), holder));
        EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{red, black}));
    }
}

// Core header entries are B, G, R without a fourth byte, so index 1 is 4, 5, 6 and decodes to
// opaque(6, 5, 4). The table has 2 entries, not 256, so the pixels must be found through the
// offset in the file header, here 26 + 6 = 32.
TEST(KImageHandlerBmp, CoreHeaderWithThreeByteTable) {
    const Bmp bmp{.width = 2,
                  .height = 1,
                  .bitCount = 8,
                  .headerSize = 12,
                  .table = {1, 2, 3, 4, 5, 6},
                  .pixels = {1, 0, 0, 0}};
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(bmp.bytes(), holder));
    EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{opaque(6, 5, 4), opaque(3, 2, 1)}));
}

TEST(KImageHandlerBmp, SixteenAndThirtyTwoBits) {
    {
        // Uncompressed 16-bit pixels are 5-5-5. A full channel is 31 << 3 = 248, as the low bits
        // aren't filled up to 255. The second pixel, 0xFC00, has bit 15 set as well, and that bit
        // has no effect on the colour.
        const Bmp bmp{.width = 2, .bitCount = 16, .pixels = {0xFF, 0x7F, 0x00, 0xFC}};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(bmp.bytes(), holder));
        EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{opaque(248, 248, 248), opaque(248, 0, 0)}));
    }
    {
        // Every fourth byte 0: fully transparent, and still an image with alpha.
        const Bmp bmp{.width = 2, .bitCount = 32, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(bmp.bytes(), holder));
        EXPECT_TRUE(holder.image.hasAlpha);
        EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{rgba(3, 2, 1, 0), rgba(6, 5, 4, 0)}));
    }
}

TEST(KImageHandlerBmp, BitFieldsWithTheCommonMasks) {
    struct Case {
        uint16_t bitCount;
        std::vector<uint8_t> masks;
        std::vector<uint8_t> pixel;
        uint32_t expected;
        bool hasAlpha;
    };
    // Pixels are little-endian. 0x7C1F under the 5-5-5 masks has red and blue at 31, so 248 each;
    // 0x07E0 under 5-6-5 has green at 63, and 63 << 2 = 252. In the fourth case the masks skip the
    // lowest byte, so the 9 is ignored and the image has no alpha. In the last the byte outside
    // the masks, 4, becomes the alpha.
    const Case cases[] = {
            {16, masks(0x7C00, 0x3E0, 0x1F), {0x1F, 0x7C, 0, 0}, opaque(248, 0, 248), false},
            {16, masks(0xF800, 0x7E0, 0x1F), {0xE0, 0x07, 0, 0}, opaque(0, 252, 0), false},
            {16, masks(0xF800, 0x7E0, 0x1F), {0x00, 0xF8, 0, 0}, opaque(248, 0, 0), false},
            {32, masks(0xFF000000u, 0xFF0000, 0xFF00), {9, 1, 2, 3}, opaque(3, 2, 1), false},
            {32, masks(0xFF0000, 0xFF00, 0xFF), {1, 2, 3, 4}, rgba(3, 2, 1, 4), true},
    };
    for (const Case& c : cases) {
        // Width and height stay 1, so pixels[0] is the whole image; the 16-bit cases carry two
        // fill bytes to complete the row.
        const Bmp bmp{.bitCount = c.bitCount, .compression = 3, .table = c.masks, .pixels = c.pixel};
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(bmp.bytes(), holder)) << c.bitCount;
        EXPECT_EQ(holder.image.pixels[0], c.expected) << c.bitCount;
        EXPECT_EQ(holder.image.hasAlpha, c.hasAlpha);
    }
}

TEST(KImageHandlerBmp, RunLengthEightBits) {
    // Index 0 gets a colour other than black, so pixels the codes never reach can be told apart
    // from black memory: they must show entry 0.
    const uint32_t zero = opaque(1, 1, 1);
    const uint32_t five = opaque(5, 5, 5);
    std::vector<uint32_t> colors(6, opaque(0, 0, 0));
    colors[0] = zero;
    colors[5] = five;
    {
        // A run of 3 on a 2-pixel row wraps onto the next file row; then the end of the bitmap.
        const Bmp bmp{.width = 2,
                      .height = 3,
                      .bitCount = 8,
                      .compression = 1,
                      .table = table(colors),
                      .pixels = {0x03, 0x05, 0x00, 0x01, 0x02, 0x05}};
        // The run covers both pixels of file row 0 and the first of row 1. The codes 0x00 0x01
        // then end the bitmap, so the pair 0x02 0x05 behind them must leave no trace.
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(bmp.bytes(), holder));
        EXPECT_EQ(pixelsOf(holder.image), (std::vector<uint32_t>{zero, zero, five, zero, five, five}));
    }
    {
        // End of line, a move by (1, 1), an odd absolute run with its fill byte, data cut short.
        const Bmp bmp{.width = 4,
                      .height = 4,
                      .bitCount = 8,
                      .compression = 1,
                      .table = table(colors),
                      .pixels = {0x01, 0x05, 0x00, 0x00, 0x00, 0x02, 0x01, 0x01, 0x00, 0x03, 5, 0, 5, 0xEE, 0x02}};
        // One 5 lands at x 0 of file row 0, the end of line goes to row 1, and the move leads to x
        // 1 of row 2. There the three absolute pixels follow, with 0xEE as the byte that makes
        // their data even. The final 0x02 is a count without its value: decoding stops there and
        // still succeeds.
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(bmp.bytes(), holder));
        // File rows from the bottom: row 0 (image row 3) has one 5; row 2 (image row 1) has 5, 0, 5 from x 1.
        std::vector<uint32_t> expected(16, zero);
        expected[12] = five;
        expected[5] = five;
        expected[7] = five;
        EXPECT_EQ(pixelsOf(holder.image), expected);
    }
}

TEST(KImageHandlerBmp, RunLengthFourBits) {
    std::vector<uint32_t> colors;
    for (uint32_t i = 0; i < 16; ++i) {
        colors.push_back(opaque(i, i, i));
    }
    // A run alternates the two halves of its byte: 5 pixels of 0x12 are 1, 2, 1, 2, 1. They fill
    // the row exactly, and the end of line must then move on one row, not two. The absolute run of
    // 3 takes 2 bytes, 0x34 0x50, already even, so no fill byte follows. The last two pixels are
    // never written and show entry 0.
    const Bmp bmp{.width = 5,
                  .height = -2,
                  .bitCount = 4,
                  .compression = 2,
                  .table = table(colors),
                  .pixels = {0x05, 0x12, 0x00, 0x00, 0x00, 0x03, 0x34, 0x50, 0x00, 0x01}};
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(bmp.bytes(), holder));
    std::vector<uint32_t> expected;
    for (const uint32_t i : {1, 2, 1, 2, 1, 3, 4, 5, 0, 0}) {
        expected.push_back(opaque(i, i, i));
    }
    EXPECT_EQ(pixelsOf(holder.image), expected);
}

TEST(KImageHandlerBmp, RunLengthMovesPastTheRowWrap) {
    std::vector<uint32_t> colors(4, opaque(0, 0, 0));
    colors[3] = opaque(3, 3, 3);
    // A move of 5 on a 2-pixel row leaves x past the width: the next pixel wraps to the next row.
    const Bmp bmp{.width = 2,
                  .height = -2,
                  .bitCount = 8,
                  .compression = 1,
                  .table = table(colors),
                  .pixels = {0x00, 0x02, 0x05, 0x00, 0x01, 0x03, 0x09, 0x03}};
    // The pixel goes to column 0 of row 1; the extra distance isn't turned into further rows,
    // though 5 / 2 would be 2. The run of 9 that follows has one free pixel left, and the rest is
    // dropped.
    KImageBufferHolder holder;
    ASSERT_TRUE(decode(bmp.bytes(), holder));
    EXPECT_EQ(pixelsOf(holder.image),
              (std::vector<uint32_t>{opaque(0, 0, 0), opaque(0, 0, 0), opaque(3, 3, 3), opaque(3, 3, 3)}));
}

// ImageMagick pads every run-length row to a multiple of 4 pixels: the padding wraps onto the next
// rows, and the end-of-line code brings the next line back to the row after the one it began on.
TEST(KImageHandlerBmp, RunLengthRowsPaddedByImageMagick) {
    const uint32_t colors[] = {opaque(255, 0, 0), opaque(0, 0, 255), opaque(0, 255, 0), opaque(255, 255, 255),
                               opaque(0, 0, 0)};
    // Padded to multiples of 4, the first four widths become 4, 4, 8 and 8, so they spill 3, 1, 3
    // and 2 pixels. Width 64 needs no padding and covers the plain case.
    for (const int32_t width : {1, 3, 5, 6, 64}) {
        SCOPED_TRACE(width);
        const int32_t height = 4;
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // The colour depends on both x and y, so a row placed one too low or shifted
                // sideways would show up as a mismatch.
                pixels.push_back(colors[(x * 7 + y * 3 + x * y) % 5]);
            }
        }
        const std::string picture = fixtures::ppmPicture(width, height, pixels);
        const auto runLength = fixtures::magickConvert(picture, "-type Palette -compress RLE", "BMP3:rle.bmp");
        ASSERT_TRUE(runLength.has_value());
        // Byte 30 is the low byte of the compression field. Without this check a file that came
        // out uncompressed would pass and leave the run-length path untested.
        ASSERT_EQ((*runLength)[30], 1) << "RLE8";
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(*runLength, holder));
        EXPECT_EQ(pixelsOf(holder.image), pixels);
    }
}

// An end of line after a spill no longer than a row's padding begins the next line on the row the
// spill entered; a longer spill is the line's own data.
TEST(KImageHandlerBmp, RunLengthEndOfLineAfterASpill) {
    std::vector<uint32_t> colors;
    for (uint32_t i = 0; i < 16; ++i) {
        colors.push_back(opaque(i, i, i));
    }
    // Entry i of the table is grey level i, so an expected image can be written as a list of
    // palette indices.
    const auto grey = [](std::initializer_list<uint32_t> levels) {
        std::vector<uint32_t> out;
        for (const uint32_t i : levels) {
            out.push_back(opaque(i, i, i));
        }
        return out;
    };
    // In the first case the run 1, 2, 1, 2 puts its fourth pixel on row 1. The end of line stays
    // on that row, so 3, 4, 3 overwrites the spilled 2; likewise 5, 6, 5 replaces the 4 on row 2,
    // and the last spill falls below the image. In the second case a 1-pixel row has at most 3
    // pixels of padding, so a spill of 9 counts as data and the next line starts below it.
    const struct {
        const char* what;
        Bmp bmp;
        std::vector<uint32_t> expected;
    } cases[] = {
            {"4-bit rows of 3 pixels, each a run of 4",
             {.width = 3,
              .height = -3,
              .bitCount = 4,
              .compression = 2,
              .table = table(colors),
              .pixels = {0x04, 0x12, 0x00, 0x00, 0x04, 0x34, 0x00, 0x00, 0x04, 0x56, 0x00, 0x00, 0x00, 0x01}},
             grey({1, 2, 1, 3, 4, 3, 5, 6, 5})},
            {"ten pixels on 1-pixel rows spill nine: rows 0-9 are the run's, the next line is row 10",
             {.width = 1,
              .height = -11,
              .bitCount = 8,
              .compression = 1,
              .table = table(colors),
              .pixels = {0x0A, 0x07, 0x00, 0x00, 0x01, 0x09, 0x00, 0x01}},
             grey({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 9})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KImageBufferHolder holder;
        ASSERT_TRUE(decode(c.bmp.bytes(), holder));
        EXPECT_EQ(pixelsOf(holder.image), c.expected);
    }
}

TEST(KImageHandlerBmp, Failures) {
    // One broken file and the log text it must give. An empty message is a check of its own: the
    // decoder must refuse the file without logging anything.
    struct Case {
        std::string what;
        std::vector<uint8_t> file;
        std::string message;  // empty: no message at all
    };
    // A complete 54-byte header with no pixels behind it. The cases built on it must therefore be
    // refused before pixel data matters, and the exact message shows which check did it.
    const std::vector<uint8_t> plain = Bmp{}.bytes();
    std::vector<uint8_t> noSignature = plain;
    noSignature[0] = 'X';
    // The pixel bytes are complete here, so the offset of 1000 in a 58-byte file is the sole
    // reason to fail.
    std::vector<uint8_t> offsetPastEnd = Bmp{.pixels = {1, 2, 3, 0}}.bytes();
    put32(offsetPastEnd, 10, 1000);
    // Several cases sit right at a limit. 13 bytes is one less than the file header. A 2 x 2 image
    // has 8-byte rows, and as the last may lack its 2 padding bytes, 14 are needed and 13 are one
    // short. 70000 x 70000 is 4,900,000,000, more than 32 bits hold. INT32_MIN has no positive
    // int32_t counterpart, yet the message must show 2147483648.
    const Case cases[] = {
            {"13 bytes", std::vector<uint8_t>(plain.begin(), plain.begin() + 13), ""},
            {"no signature", noSignature, ""},
            {"header size 20", Bmp{.headerSize = 20}.bytes(), ""},
            {"information header cut", std::vector<uint8_t>(plain.begin(), plain.begin() + 40), ""},
            {"compression 4", Bmp{.compression = 4}.bytes(), "BMP: unsupported compression method 4"},
            {"uncompressed 2 bits", Bmp{.bitCount = 2}.bytes(),
             "BMP: unsupported bit depth of 2 for uncompressed data"},
            {"bit fields 24 bits", Bmp{.compression = 3, .table = masks(0xFF0000, 0xFF00, 0xFF)}.bytes(),
             "BMP: unsupported bit depth of 24 for bitfields method"},
            {"bit fields other masks", Bmp{.bitCount = 16, .compression = 3, .table = masks(0xF00, 0xF0, 0xF)}.bytes(),
             ""},
            {"RLE8 at 4 bits", Bmp{.bitCount = 4, .compression = 1}.bytes(),
             "BMP: unsupported bit depth of 4 for RLE8 method"},
            {"RLE4 at 8 bits", Bmp{.bitCount = 8, .compression = 2}.bytes(),
             "BMP: unsupported bit depth of 8 for RLE4 method"},
            {"pixels cut short", Bmp{.width = 2, .height = 2, .pixels = std::vector<uint8_t>(13, 0)}.bytes(),
             "BMP: file is too short"},
            {"pixel offset past the end", offsetPastEnd, "BMP: file is too short"},
            {"width 0", Bmp{.width = 0, .pixels = {0, 0, 0, 0}}.bytes(), "BMP: unsupported width of 0"},
            {"negative width", Bmp{.width = -3, .pixels = {0, 0, 0, 0}}.bytes(), "BMP: unsupported width of -3"},
            {"too many pixels", Bmp{.width = 70000, .height = 70000}.bytes(), "BMP: image too large (70000 x 70000)"},
            {"most negative height", Bmp{.width = 1, .height = INT32_MIN}.bytes(),
             "BMP: image too large (1 x 2147483648)"},
    };
    for (const Case& c : cases) {
        // A new sink for each case keeps the lines of earlier cases out of both checks below.
        CapturingLogSink log;
        KImageBufferHolder holder;
        EXPECT_FALSE(decode(c.file, holder)) << c.what;
        EXPECT_EQ(holder.image.pixels, nullptr);
        if (c.message.empty()) {
            EXPECT_TRUE(log.lines().empty()) << c.what << ": " << ::testing::PrintToString(log.lines());
        } else {
            EXPECT_TRUE(log.contains(c.message)) << c.what << ": " << ::testing::PrintToString(log.lines());
        }
    }
}

TEST(KImageHandlerBmp, EncodesTwentyFourAndThirtyTwoBits) {
    KImageBufferHolder holder;
    // The alpha of 9 must vanish while hasAlpha is false. The array is handed to the image and
    // isn't deleted in this test.
    holder.image.set(3, 2, false,
                     new uint32_t[6]{rgba(1, 2, 3, 9), rgba(4, 5, 6, 9), rgba(7, 8, 9, 9), rgba(10, 11, 12, 9),
                                     rgba(13, 14, 15, 9), rgba(16, 17, 18, 9)});
    KImageHandlerBmp handler;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(handler.encode(bytes, size, holder.image, 0));
    std::vector<uint8_t> file(bytes, bytes + size);
    // The caller owns the encoded buffer and releases it with delete[]. As the bytes are copied
    // first, a failing ASSERT below can't return with the buffer still allocated.
    delete[] bytes;
    // 54 header bytes plus two rows of 9 pixel bytes padded to 12.
    ASSERT_EQ(size, 78u);
    const std::vector<uint8_t> header = {'B', 'M', 78,   0,    0, 0, 0,    0,    0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                         3,   0,   0,    0,    2, 0, 0,    0,    1, 0, 24, 0, 0, 0, 0,  0, 0, 0,
                                         0,   0,   0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 54), header);
    // The height is written as positive 2, so the bottom row comes first: rgba(10, 11, 12, 9)
    // opens the data as 12, 11, 10. Both rows end in three zero bytes.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()),
              (std::vector<uint8_t>{12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));

    // The same pixels with alpha switch the encoder to 32 bits. The size is 78 again, 54 + 24,
    // because 4-byte pixels need no padding, so it can't tell the formats apart; the decoded
    // hasAlpha and the alpha values of 9 do.
    holder.image.hasAlpha = true;
    ASSERT_TRUE(handler.encode(bytes, size, holder.image, 0));
    KImageBufferHolder decoded;
    // EXPECT rather than ASSERT, so that a failure still reaches the delete[] below.
    EXPECT_TRUE(handler.decode(bytes, size, decoded.image));
    delete[] bytes;
    EXPECT_EQ(size, 54u + 3 * 2 * 4);
    EXPECT_TRUE(decoded.image.hasAlpha);
    EXPECT_EQ(pixelsOf(decoded.image), pixelsOf(holder.image));
}

TEST(KImageHandlerBmp, EncoderWritesWholeWidthsAndRefusesBrokenRecords) {
    KImageBufferHolder wide;
    // 70000 doesn't fit in 16 bits: a width cut to its low half would come back as 4464.
    wide.image.set(70000, 1, false, new uint32_t[70000]());
    KImageHandlerBmp handler;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(handler.encode(bytes, size, wide.image, 0));
    KImageBufferHolder decoded;
    EXPECT_TRUE(handler.decode(bytes, size, decoded.image));
    delete[] bytes;
    EXPECT_EQ(decoded.image.width, 70000);

    KImageBuffer missing;
    missing.width = 2;
    missing.height = 2;
    // The pointer still holds the address of the freed buffer. Clearing it lets the last check
    // show that neither refused call stored anything.
    bytes = nullptr;
    EXPECT_FALSE(handler.encode(bytes, size, missing, 0));
    KImageBuffer negative;
    negative.width = -2;
    negative.height = 2;
    EXPECT_FALSE(handler.encode(bytes, size, negative, 0));
    EXPECT_EQ(bytes, nullptr);
}

}  // namespace kimage_handler_bmp_test

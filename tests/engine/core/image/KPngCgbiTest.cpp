/*
 * Checks the handling of PNG files that carry a CgBI chunk: recognising them, rewriting them to
 * ordinary PNG and converting their pixels. Fixtures build a small flagged file, and
 * splitImageData() divides its image data so that the rewrite has something to join. chunkTypes()
 * then shows the chunk order before and after. One test also sends the flagged file through
 * KImageHandlerPng to cover the whole path to engine pixels.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/core/KImageBufferHolder.h"
#include "engine/core/image/KImageHandlerPng.h"
#include "engine/core/image/KPngCgbi.h"
#include "support/CgbiFixture.h"
#include "support/PngFixture.h"

namespace {

// Walks the chunks after the 8-byte signature. Each takes 12 bytes besides its data: length, type
// and CRC, so an IHDR with 13 data bytes moves the position by 25.
std::vector<std::string> chunkTypes(const std::vector<uint8_t>& png) {
    std::vector<std::string> types;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        // PNG stores lengths with the highest byte first.
        const uint32_t length =
                (static_cast<uint32_t>(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        types.emplace_back(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        at += 12 + length;
    }
    return types;
}

// Four RGBA pixels whose 16 bytes are all 7, so colour and alpha are equal in each.
std::vector<uint8_t> cgbiFile() {
    return CgbiFixture::fromPng(
            PngFixture{.width = 2, .height = 2, .colorType = 6, .samples = std::vector<uint8_t>(16, 7)}.encode());
}

// Cuts the one image data chunk in two, each with its own CRC.
std::vector<uint8_t> splitImageData(const std::vector<uint8_t>& png) {
    std::vector<uint8_t> out;
    size_t at = 8;
    out.insert(out.end(), png.begin(), png.begin() + 8);
    while (at + 12 <= png.size()) {
        const uint32_t length =
                (static_cast<uint32_t>(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        const uint8_t* const data = png.data() + at + 8;
        // Other chunks are copied whole, with the CRC they already have.
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) != 0) {
            out.insert(out.end(), png.begin() + static_cast<long>(at),
                       png.begin() + static_cast<long>(at + 12 + length));
        } else {
            // An odd length leaves the extra byte to the second part: 11 becomes 5 and 6. A PNG's
            // image data is one stream across its IDAT chunks, so the cut may fall anywhere.
            const uint32_t half = length / 2;
            for (const auto& [from, count] : {std::pair<uint32_t, uint32_t>{0, half}, {half, length - half}}) {
                std::vector<uint8_t> chunk = {static_cast<uint8_t>(count >> 24),
                                              static_cast<uint8_t>(count >> 16),
                                              static_cast<uint8_t>(count >> 8),
                                              static_cast<uint8_t>(count),
                                              'I',
                                              'D',
                                              'A',
                                              'T'};
                chunk.insert(chunk.end(), data + from, data + from + count);
                // The CRC covers the type and the data but not the length, hence the 4 bytes left
                // out.
                const uint32_t crc =
                        static_cast<uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
                chunk.insert(chunk.end(), {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                                           static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)});
                out.insert(out.end(), chunk.begin(), chunk.end());
            }
        }
        at += 12 + length;
    }
    return out;
}

}  // namespace

TEST(KPngCgbi, FlaggedOnlyByAChunkAheadOfTheImageData) {
    const std::vector<uint8_t> plain = PngFixture{.colorType = 2, .samples = {1, 2, 3}}.encode();
    const std::vector<uint8_t> cgbi = cgbiFile();
    EXPECT_FALSE(KPngCgbi::isFlagged(plain.data(), static_cast<uint32_t>(plain.size())));
    EXPECT_TRUE(KPngCgbi::isFlagged(cgbi.data(), static_cast<uint32_t>(cgbi.size())));
    EXPECT_FALSE(KPngCgbi::isFlagged(cgbi.data(), 20)) << "the chunk does not fit";
    EXPECT_FALSE(KPngCgbi::isFlagged(nullptr, 0));
    std::vector<uint8_t> renamed = cgbi;
    // Byte 12 is the first letter of the first chunk's type, after 8 signature and 4 length bytes.
    renamed[12] = 'X';
    EXPECT_FALSE(KPngCgbi::isFlagged(renamed.data(), static_cast<uint32_t>(renamed.size())));
}

TEST(KPngCgbi, RewriteDropsTheFlagAndJoinsTheImageData) {
    const std::vector<uint8_t> file = splitImageData(cgbiFile());
    // Confirms the input really has two IDAT chunks; otherwise the join below would prove nothing.
    ASSERT_EQ(chunkTypes(file), (std::vector<std::string>{"CgBI", "IHDR", "IDAT", "IDAT", "IEND"}));
    std::vector<uint8_t> png;
    const char* error = nullptr;
    ASSERT_TRUE(KPngCgbi::rewrite(file.data(), static_cast<uint32_t>(file.size()), png, error));
    EXPECT_EQ(chunkTypes(png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // The rewritten image data is a zlib header, the raw stream and four checksum bytes.
    const size_t idat = 8 + 25;
    // IHDR takes 4 + 4 + 13 + 4 = 25 bytes, so IDAT starts at 33, its type at 37 and its data at
    // 41.
    EXPECT_EQ(std::memcmp(png.data() + idat + 4, "IDAT", 4), 0);
    EXPECT_EQ(png[idat + 8], 0x78);
    EXPECT_EQ(png[idat + 9], 0x01);

    KImageHandlerPng handler;
    KImageBufferHolder holder;
    // Decodes the flagged file itself, not the rewritten one.
    ASSERT_TRUE(handler.decode(file.data(), static_cast<uint32_t>(file.size()), holder.image));
    for (int i = 0; i < 4; ++i) {
        // 7 * 255 / 7 = 255 for each colour, while alpha stays 7 in the top byte.
        EXPECT_EQ(holder.image.pixels[i], 0x07FFFFFFu) << "colour 7 under alpha 7 is white";
    }
}

TEST(KPngCgbi, RewriteFailures) {
    const std::vector<uint8_t> good = cgbiFile();
    std::vector<uint8_t> png;
    const char* error = nullptr;
    // Five bytes cannot even hold the 8-byte signature.
    EXPECT_FALSE(KPngCgbi::rewrite(good.data(), 5, png, error));
    EXPECT_STREQ(error, "Not a PNG file");
    // The cut falls inside the CRC of the closing IEND chunk.
    EXPECT_FALSE(KPngCgbi::rewrite(good.data(), static_cast<uint32_t>(good.size() - 3), png, error));
    EXPECT_STREQ(error, "Read past end of data");
    const std::vector<uint8_t> longFlag =
            CgbiFixture::fromPng(PngFixture{.colorType = 6, .samples = {1, 2, 3, 4}}.encode(), 8);
    EXPECT_FALSE(KPngCgbi::rewrite(longFlag.data(), static_cast<uint32_t>(longFlag.size()), png, error));
    EXPECT_STREQ(error, "Incorrect CgBI chunk length");
}

TEST(KPngCgbi, PixelsAreSwappedAndUnpremultiplied) {
    // Words hold the file's bytes B, G, R, A.
    uint32_t words[] = {64u | (32u << 8) | (16u << 16) | (128u << 24), 1u | (2u << 8) | (3u << 16),
                        200u | (100u << 8) | (50u << 16) | (100u << 24)};
    // Red and blue trade places and each colour becomes c * 255 / alpha, rounded down. In the
    // first word red is 16 * 255 / 128 = 31, green 63 and blue 127. In the third, blue is 200 *
    // 255 / 100 = 510, of which the low byte remains.
    KPngCgbi::toEnginePixels(words, 3, true);
    EXPECT_EQ(words[0], 31u | (63u << 8) | (127u << 16) | (128u << 24));
    EXPECT_EQ(words[1], 3u | (2u << 8) | (1u << 16)) << "alpha 0 leaves the colour alone";
    EXPECT_EQ(words[2], 127u | (255u << 8) | (254u << 16) | (100u << 24)) << "510 wraps to 254";
    uint32_t opaque[] = {1u | (2u << 8) | (3u << 16) | (255u << 24)};
    // With false the channels are only swapped and no division takes place.
    KPngCgbi::toEnginePixels(opaque, 1, false);
    EXPECT_EQ(opaque[0], 3u | (2u << 8) | (1u << 16) | (255u << 24));
}

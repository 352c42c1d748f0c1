/*
 * Provides BMP seeds of two kinds: two from the engine's encoder, and five assembled byte by byte
 * to reach palettes, run-length coding and bit fields.
 */
#include "image/ImageSeeds.h"

namespace {

// A Windows bitmap with a 40-byte header; table holds B,G,R,0 entries or the bit-field masks.
std::vector<uint8_t> bitmap(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression,
                            const std::vector<uint8_t>& table, const std::vector<uint8_t>& pixels) {
    // The 54 bytes are the 14-byte file header and the 40-byte info header; fields not set below
    // stay zero.
    std::vector<uint8_t> out(54, 0);
    const auto put = [&out](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    out[0] = 'B';
    out[1] = 'M';
    // Pixels start after the table, so a 16-byte table puts them at offset 70.
    put(10, static_cast<uint32_t>(54 + table.size()), 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    // A negative height keeps its two's complement bits, which marks rows stored top to bottom.
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, bitCount, 2);
    put(30, compression, 4);
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    // The file size is known only once the table and pixels are appended.
    put(2, static_cast<uint32_t>(out.size()), 4);
    return out;
}

}  // namespace

std::vector<FuzzSeed> makeFuzzSeeds() {
    using imageseeds::encoded;
    const std::vector<uint8_t> table = {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0};
    // Uncompressed rows are padded to four bytes: the 10 one-bit pixels of "mono" take two bytes
    // plus two zeros.
    return {
            {"rgb24", encoded(KEngineImage::kTypeBmp, 7, 5, false)},
            {"rgba32", encoded(KEngineImage::kTypeBmp, 5, 4, true)},
            {"mono", bitmap(10, -2, 1, 0, table, {0xA5, 0xC0, 0, 0, 0x5A, 0x40, 0, 0})},
            {"index4", bitmap(3, 2, 4, 0, table, {0x12, 0x30, 0, 0, 0x21, 0x00, 0, 0})},
            {"rle8",
             bitmap(4, 3, 8, 1, table, {0x03, 0x01, 0x00, 0x00, 0x00, 0x02, 1, 1, 0x00, 0x03, 1, 2, 3, 0, 0x00, 0x01})},
            {"rle4", bitmap(5, 2, 4, 2, table, {0x05, 0x12, 0x00, 0x00, 0x00, 0x03, 0x12, 0x30, 0x00, 0x01})},
            {"bitfields565",
             bitmap(2, 1, 16, 3, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}, {0x00, 0xF8, 0xE0, 0x07})},
    };
}

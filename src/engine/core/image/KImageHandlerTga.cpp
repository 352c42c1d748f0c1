/*
 * Turns TGA bytes into packed pixel words and back. A decode walks one pointer through header, ID
 * field, colour map and pixels, checking what remains before each part is read. PixelReader turns
 * file bytes into a word and Placement decides where that word lands, so the raw and run-length
 * loops need not know depth or origin. The colour table outlives a decode, so the map load and the
 * pixel loop run under one lock. The encoder fills a single array of known size, bottom row first.
 */
#include "engine/core/image/KImageHandlerTga.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "engine/core/KEngineLog.h"
#include "engine/core/image/KImagePixels.h"

namespace {

// File header, 18 bytes, little-endian:
//   0 ID length          1 colour-map type      2 image type (bit 3: run-length encoded;
//                                                  low bits 3: greyscale, 8-bit grey levels)
//   3 first map entry    5 map length (u16)     7 map entry size (bits)
//   8 x origin          10 y origin            12 width (u16)    14 height (u16)
//  16 pixel depth       17 descriptor (bit 4: right to left, bit 5: top row first)
// then the ID field, the colour map (B, G, R entries) and the pixels.
constexpr uint32_t kHeaderSize = 18;
// One entry for each value of a byte, so an 8-bit pixel cannot index outside the table.
constexpr uint32_t kTableSize = 256;

// Guards colorTable, which decodes on different threads both write and read.
std::mutex tableMutex;
uint32_t colorTable[kTableSize];

constexpr uint8_t kGreyscaleType = 3;

// Reads pixels of one depth; the caller has checked the depth and the bounds. 8-bit pixels are
// grey levels in a greyscale file and colour-table indices in any other.
struct PixelReader {
    int32_t depth;
    bool grey;

    // Rounds bits up to whole bytes: 24 gives 31 / 8 = 3 and 16 gives 23 / 8 = 2.
    uint32_t bytesPerPixel() const { return depth == 15 ? 2u : static_cast<uint32_t>(depth + 7) / 8; }

    uint32_t read(const uint8_t* at) const {
        switch (depth) {
            case 8:
                return grey ? packPixel(at[0], at[0], at[0], 255) : colorTable[at[0]];
            case 15:
            case 16: {
                // Five bits per channel, red highest, shifted up to eight: 0x7C00 has red 31,
                // which becomes 248. The top bit is ignored and the pixel is opaque.
                const uint32_t w = readLe16(at);
                return packPixel(((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3, 255);
            }
            case 24:
                return packPixel(at[2], at[1], at[0], 255);
            default:
                // Depth 32, the one supported depth without a case of its own; the fourth byte is
                // alpha.
                return packPixel(at[2], at[1], at[0], at[3]);
        }
    }
};

bool depthSupported(int32_t depth) {
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// Where the rows and pixels of the file land in the image.
struct Placement {
    uint32_t* pixels;
    int32_t width;
    int32_t height;
    bool topFirst;
    bool rightToLeft;

    uint32_t* row(int32_t fileRow) const {
        // With three rows stored bottom first, file row 0 lands in image row 2 and file row 2 in
        // image row 0.
        const int32_t y = topFirst ? fileRow : height - 1 - fileRow;
        return pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    int32_t column(int32_t x) const { return rightToLeft ? width - 1 - x : x; }
};

// The caller has checked that the data holds every pixel.
void decodeRaw(const uint8_t* at, const PixelReader& reader, const Placement& place) {
    const uint32_t step = reader.bytesPerPixel();
    for (int32_t y = 0; y < place.height; ++y) {
        uint32_t* const row = place.row(y);
        for (int32_t x = 0; x < place.width; ++x) {
            row[place.column(x)] = reader.read(at);
            at += step;
        }
    }
}

// Expands packets row by row. Unlike the raw path, the size of the data cannot be checked
// beforehand, so each packet is checked against both the row and the end of the file. On false,
// the pixels written so far are left for the caller to drop.
bool decodeRunLength(const uint8_t* at, const uint8_t* end, const PixelReader& reader, const Placement& place) {
    const uint32_t step = reader.bytesPerPixel();
    for (int32_t y = 0; y < place.height; ++y) {
        uint32_t* const row = place.row(y);
        int32_t x = 0;
        while (x < place.width) {
            if (at >= end) {
                KEngineLog::log("TGA: end of file met while decompressing");
                return false;
            }
            const uint8_t packet = *at++;
            // The low seven bits hold the count less one, so a packet covers 1 to 128 pixels: 0x82
            // is a run of three, 0x02 three separate pixels.
            const int32_t count = (packet & 0x7F) + 1;
            // A packet may not continue into the next row. At x = 2 in a row four wide, a count of
            // 3 is refused; without this check column() would give an index outside the row.
            if (x + count > place.width) {
                KEngineLog::log("TGA: decompressing past the end of the current scanline at %d,%d; length was %d", x, y,
                                count);
                return false;
            }
            const bool run = (packet & 0x80) != 0;
            // A run stores one pixel however long it is, a raw packet stores count of them. Three
            // raw 24-bit pixels need 9 bytes, a run of three needs 3.
            const uint64_t bytes = run ? step : static_cast<uint64_t>(step) * static_cast<uint32_t>(count);
            if (bytes > static_cast<uint64_t>(end - at)) {
                KEngineLog::log("TGA: end of file met while decompressing");
                return false;
            }
            if (run) {
                // Read once, then repeated, so the input moves on by a single pixel.
                const uint32_t pixel = reader.read(at);
                at += step;
                for (int32_t i = 0; i < count; ++i) {
                    row[place.column(x++)] = pixel;
                }
            } else {
                for (int32_t i = 0; i < count; ++i) {
                    row[place.column(x++)] = reader.read(at);
                    at += step;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool KImageHandlerTga::decode(const uint8_t* data, uint32_t size, KImageBuffer& out) {
    if (data == nullptr || size < kHeaderSize) {
        KEngineLog::log("TGA: file is too short");
        return false;
    }
    const uint32_t idLength = data[0];
    const bool hasColorMap = data[1] != 0;
    const bool runLength = (data[2] & 8) != 0;
    const bool greyscale = (data[2] & 7) == kGreyscaleType;
    const uint32_t mapLength = readLe16(data + 5);
    const int32_t mapEntryBits = data[7];
    const int32_t width = readLe16(data + 12);
    const int32_t height = readLe16(data + 14);
    const int32_t depth = data[16];
    const uint8_t descriptor = data[17];

    const uint8_t* const end = data + size;
    const uint8_t* at = data + kHeaderSize;
    // The size check above makes the difference at least zero, so the cast to unsigned keeps its
    // value.
    if (static_cast<uint32_t>(end - at) < idLength) {
        KEngineLog::log("TGA: file is too short");
        return false;
    }
    at += idLength;

    // Held until the function returns, not just while the map loads: 8-bit pixels are looked up in
    // colorTable during decoding, and another decode could replace the colours halfway.
    const std::lock_guard<std::mutex> lock(tableMutex);
    if (hasColorMap) {
        if (mapEntryBits != 24) {
            KEngineLog::log("TGA: unsupported color map entry size of %d bits", mapEntryBits);
            return false;
        }
        if (mapLength > kTableSize) {
            KEngineLog::log("TGA: unsupported color map length of %u entries", mapLength);
            return false;
        }
        // The map length is at most 256 here, so the product is at most 768.
        if (static_cast<uint32_t>(end - at) < mapLength * 3) {
            KEngineLog::log("TGA: file is too short");
            return false;
        }
        // Moves the pointer past the map as it reads, which leaves it at the first pixel. This
        // also has to happen for images whose pixels do not use the map.
        for (uint32_t i = 0; i < mapLength; ++i, at += 3) {
            colorTable[i] = packPixel(at[2], at[1], at[0], 255);
        }
    }
    if (!depthSupported(depth)) {
        KEngineLog::log("TGA: unsupported pixel depth of %d", depth);
        return false;
    }
    const PixelReader reader{depth, greyscale};
    // Two 16-bit sides and four bytes per pixel can exceed 32 bits, hence the 64-bit product. The
    // check comes before the allocation, so a raw file that is cut short costs no memory.
    if (!runLength && static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * reader.bytesPerPixel() >
                              static_cast<uint64_t>(end - at)) {
        KEngineLog::log("TGA: file is too short");
        return false;
    }
    // The owning pointer frees the array if run-length decoding fails.
    std::unique_ptr<uint32_t[]> pixels = allocateImagePixels(width, height);
    if (pixels == nullptr) {
        KEngineLog::log("TGA: image too large (%d x %d)", width, height);
        return false;
    }
    const Placement place{pixels.get(), width, height, (descriptor & 0x20) != 0, (descriptor & 0x10) != 0};
    if (runLength) {
        if (!decodeRunLength(at, end, reader, place)) {
            return false;
        }
    } else {
        decodeRaw(at, reader, place);
    }
    // Reached only on success, so a failed decode leaves the caller's record as it was. Only
    // 32-bit files count as having alpha.
    out.set(width, height, depth == 32, pixels.release());
    return true;
}

bool KImageHandlerTga::encode(uint8_t*& bytes, uint32_t& size, const KImageBuffer& image, int32_t /*quality*/) {
    // The header stores each side in 16 bits, so a larger one would be cut.
    if (!imageEncodable(image.width, image.height, image.pixels) || image.width > 0xFFFF || image.height > 0xFFFF) {
        KEngineLog::log("TGA: cannot encode an image of %d x %d", image.width, image.height);
        return false;
    }
    const uint32_t step = image.hasAlpha ? 4 : 3;
    // At most 2^28 pixels of 4 bytes plus the header, about 1 GiB, so the total also fits the
    // 32-bit size returned below.
    const uint64_t total =
            static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) * step + kHeaderSize;
    uint8_t* const file = new (std::nothrow) uint8_t[total];
    if (file == nullptr) {
        return false;
    }
    // The zeros mean no ID field, no colour map and a descriptor that says bottom row first, left
    // to right. The row loop below has to match that descriptor.
    std::memset(file, 0, kHeaderSize);
    // Type 2 is uncompressed true colour.
    file[2] = 2;
    writeLe16(file + 12, static_cast<uint32_t>(image.width));
    writeLe16(file + 14, static_cast<uint32_t>(image.height));
    file[16] = static_cast<uint8_t>(step * 8);
    uint8_t* at = file + kHeaderSize;
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint32_t* const row = image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t pixel = row[x];
            // The word keeps red in its lowest byte while the file wants blue first: 0xFF332211 is
            // written as 33 22 11, then FF when there is alpha.
            at[0] = static_cast<uint8_t>(pixel >> 16);
            at[1] = static_cast<uint8_t>(pixel >> 8);
            at[2] = static_cast<uint8_t>(pixel);
            if (step == 4) {
                at[3] = static_cast<uint8_t>(pixel >> 24);
            }
            at += step;
        }
    }
    // The caller now owns the array and frees it with delete[]; the outputs are not touched on
    // failure.
    bytes = file;
    size = static_cast<uint32_t>(total);
    return true;
}

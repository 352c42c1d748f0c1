/*
 * Turns an Apple CgBI file into a PNG that libpng can read, and afterwards puts the decoded pixels
 * into the engine's channel order. The rewrite copies ordinary chunks, drops the CgBI chunk and
 * joins the image data, which CgBI stores as a bare deflate stream, into one chunk with a zlib
 * wrapper. ChunkWalker does the bounds checks for both the flag test and the rewrite.
 */
#include "engine/core/image/KPngCgbi.h"

#include <cstring>

#include <zlib.h>

namespace {

// A PNG file is the 8-byte signature and chunks: length (u32, big-endian), type (4 bytes),
// data, and a CRC over type and data.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Length, type and CRC, four bytes each.
constexpr uint32_t kChunkOverhead = 12;
// The largest chunk length the format allows.
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;

uint32_t readBe32(const uint8_t* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

void appendBe32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// Points into the caller's file bytes, so it is valid only as long as they are.
struct Chunk {
    uint32_t length;
    const uint8_t* type;
    const uint8_t* data;
};

// Walks the chunks of the file that lie wholly within it.
class ChunkWalker {
public:
    ChunkWalker(const uint8_t* data, uint32_t size) : at(data), end(data + size) {
        if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
            // A wrong signature looks like an empty file: next() returns false and the walker does
            // not count as broken.
            at = end;
            return;
        }
        at += sizeof kSignature;
    }

    // False at the end of the data, or when the next chunk does not fit (then broken() is set).
    bool next(Chunk& chunk) {
        if (end - at < static_cast<int64_t>(kChunkOverhead)) {
            // Ending exactly after a chunk is normal; 1 to 11 stray bytes are not.
            broken = at != end;
            return false;
        }
        chunk.length = readBe32(at);
        // The overhead is subtracted from what remains, not added to the length. With 20 bytes
        // left the longest chunk accepted has 8 bytes of data.
        if (chunk.length > kMaxChunkLength || chunk.length > static_cast<uint64_t>(end - at) - kChunkOverhead) {
            broken = true;
            return false;
        }
        chunk.type = at + 4;
        chunk.data = at + 8;
        at += kChunkOverhead + chunk.length;
        return true;
    }
    bool isBroken() const { return broken; }

private:
    const uint8_t* at;
    const uint8_t* const end;
    bool broken = false;
};

bool isType(const Chunk& chunk, const char* type) {
    return std::memcmp(chunk.type, type, 4) == 0;
}

void appendChunk(std::vector<uint8_t>& out, const Chunk& chunk) {
    // Starts at the length field, four bytes before the type, and copies through to the CRC, which
    // stays valid because nothing changes.
    const uint8_t* const start = chunk.type - 4;
    out.insert(out.end(), start, start + kChunkOverhead + chunk.length);
}

}  // namespace

bool KPngCgbi::isFlagged(const uint8_t* data, uint32_t size) {
    if (data == nullptr) {
        return false;
    }
    ChunkWalker walker(data, size);
    Chunk chunk{};
    while (walker.next(chunk)) {
        if (isType(chunk, "CgBI")) {
            return true;
        }
        // The flag has to come before the image data, so the search can stop here.
        if (isType(chunk, "IDAT")) {
            return false;
        }
    }
    return false;
}

bool KPngCgbi::rewrite(const uint8_t* data, uint32_t size, std::vector<uint8_t>& png, const char*& error) {
    png.clear();
    if (data == nullptr || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        error = "Not a PNG file";
        return false;
    }
    png.assign(kSignature, kSignature + sizeof kSignature);
    // Room for the wrapper's six bytes and a chunk's overhead, which avoids copying the output as
    // it grows.
    png.reserve(size + kChunkOverhead + 6);
    ChunkWalker walker(data, size);
    Chunk chunk{};
    bool imageDataWritten = false;
    while (walker.next(chunk)) {
        if (isType(chunk, "CgBI")) {
            if (chunk.length != 4) {
                error = "Incorrect CgBI chunk length";
                return false;
            }
            // Left out because its capital first letter marks it as critical, and libpng refuses
            // critical chunks it does not know.
            continue;
        }
        if (!isType(chunk, "IDAT")) {
            appendChunk(png, chunk);
            if (isType(chunk, "IEND")) {
                // Bytes after IEND are not examined.
                return true;
            }
            continue;
        }
        if (imageDataWritten) {
            // Every piece of image data goes into the first rewritten chunk.
            continue;
        }
        imageDataWritten = true;
        // The joined raw stream of this and the following image data chunks.
        std::vector<Chunk> pieces{chunk};
        // A copy looks ahead while the main walker keeps its place. The main loop then passes over
        // the same pieces, and meets any broken chunk the copy stopped at.
        ChunkWalker ahead = walker;
        Chunk following{};
        while (ahead.next(following) && isType(following, "IDAT")) {
            pieces.push_back(following);
        }
        // Two header bytes and four trailing bytes of the zlib wrapper: pieces of 100 and 50 bytes
        // make a chunk of 156.
        uint64_t length = 2 + 4;
        for (const Chunk& piece : pieces) {
            length += piece.length;
        }
        if (length > kMaxChunkLength) {
            error = "CgBI image data too long";
            return false;
        }
        // Kept as an index because the insertions may move the vector's storage.
        const size_t start = png.size();
        appendBe32(png, static_cast<uint32_t>(length));
        // 0x78 0x01 is a zlib header for deflate with a 32 KiB window.
        png.insert(png.end(), {'I', 'D', 'A', 'T', 0x78, 0x01});
        for (const Chunk& piece : pieces) {
            png.insert(png.end(), piece.data, piece.data + piece.length);
        }
        // Fills the place of zlib's trailing Adler-32; no checksum is computed here.
        png.insert(png.end(), 4, 0);
        // Covers type and data but not the length field, hence the offset of 4 and the extra 4
        // bytes: 160 for a chunk of 156.
        const uint32_t crc = static_cast<uint32_t>(
                crc32(crc32(0, nullptr, 0), png.data() + start + 4, static_cast<uInt>(length + 4)));
        appendBe32(png, crc);
    }
    if (walker.isBroken()) {
        error = "Read past end of data";
        return false;
    }
    // No IEND: libpng says what is missing.
    return true;
}

void KPngCgbi::toEnginePixels(uint32_t* pixels, size_t count, bool premultiplied) {
    for (size_t i = 0; i < count; ++i) {
        // The pixels arrive with blue in the low byte and red in the third.
        const uint32_t word = pixels[i];
        uint32_t blue = word & 0xFF;
        uint32_t green = (word >> 8) & 0xFF;
        uint32_t red = (word >> 16) & 0xFF;
        const uint32_t alpha = word >> 24;
        // Zero alpha would divide by zero, so such pixels keep their colours.
        if (premultiplied && alpha != 0) {
            // Undoes the multiplication by alpha, truncating: 64 at alpha 128 gives 16320 / 128 =
            // 127. A colour no larger than its alpha gives at most 255.
            blue = (blue * 255 / alpha) & 0xFF;
            green = (green * 255 / alpha) & 0xFF;
            red = (red * 255 / alpha) & 0xFF;
        }
        pixels[i] = red | (green << 8) | (blue << 16) | (alpha << 24);
    }
}

/*
 * Turns the first image of a GIF into pixel words. decode checks the header and walks the blocks
 * to the first image descriptor; decodeImage then sets up the canvas, and decodeCodes expands the
 * LZW codes that readCode cuts from the data sub-blocks. The reading position, bit buffer, code
 * widths and string tables are members, so one handler object serves one decode at a time. Damage
 * found before the canvas exists fails the call, while later damage only ends the drawing.
 */
#include "engine/core/image/KImageHandlerGif.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/KEngineLog.h"
#include "engine/core/image/KImagePixels.h"

// File layout (little-endian): "GIF" and a version; screen width (u16) at 6, height at 8;
// flags at 10 (bit 7: global colour table of 2^(bits 0-2 + 1) R,G,B entries follows); background
// index at 11; aspect at 12; the global table at 13. Then blocks: 0x21 extensions (label, data
// sub-blocks), 0x2C image descriptors (left, top, width, height as u16, flags: bit 7 local
// table, bit 6 interlaced; the local table; the minimum code size; data sub-blocks), 0x3B trailer.

namespace {

constexpr uint32_t kScreenHeaderSize = 13;
constexpr uint32_t kDescriptorSize = 10;

// Reads a colour table over the first entries of the palette.
void readTable(const uint8_t* at, uint32_t entries, uint32_t palette[256]) {
    // Entries past the table keep what they held, so a short local table leaves the rest of the
    // global one in place.
    for (uint32_t i = 0; i < entries; ++i, at += 3) {
        palette[i] = packPixel(at[0], at[1], at[2], 255);
    }
}

// Row order of the image: plain top to bottom, or the four interlace passes.
std::vector<int32_t> rowOrder(int32_t height, bool interlaced) {
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int32_t y = 0; y < height; ++y) {
            order.push_back(y);
        }
        return order;
    }
    // The passes visit each row once: for a height of 10 they give 0, 8, then 4, then 2, 6, then
    // 1, 3, 5, 7, 9.
    static constexpr int32_t starts[] = {0, 4, 2, 1};
    static constexpr int32_t steps[] = {8, 8, 4, 2};
    for (int32_t pass = 0; pass < 4; ++pass) {
        for (int32_t y = starts[pass]; y < height; y += steps[pass]) {
            order.push_back(y);
        }
    }
    return order;
}

}  // namespace

// Where decodeCodes draws; the canvas stays owned by decodeImage, and order maps the n-th row of
// the stream to its row in the image.
struct KImageHandlerGif::Frame {
    uint32_t* canvas;
    int32_t canvasWidth;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    std::vector<int32_t> order;
};

bool KImageHandlerGif::decode(const uint8_t* data, uint32_t size, KImageBuffer& out) {
    if (data == nullptr || size < kScreenHeaderSize || std::memcmp(data, "GIF", 3) != 0) {
        return false;
    }
    const int32_t screenWidth = readLe16(data + 6);
    const int32_t screenHeight = readLe16(data + 8);
    const uint8_t flags = data[10];
    const uint8_t background = data[11];

    uint32_t palette[256];
    for (uint32_t i = 0; i < 256; ++i) {
        palette[i] = packPixel(i, i, i, 255);
    }
    dataEnd = data + size;
    const uint8_t* at = data + kScreenHeaderSize;
    if ((flags & 0x80) != 0) {
        const uint32_t entries = 2u << (flags & 7);
        // Strict on purpose: the table and 13 bytes more must follow the header.
        if (size - kScreenHeaderSize < 3 * entries + 13) {
            return false;
        }
        readTable(at, entries, palette);
        at += 3 * entries;
    }
    for (;;) {
        if (at >= dataEnd) {
            return false;
        }
        if (at[0] == 0x2C) {
            return decodeImage(at, palette, screenWidth, screenHeight, background, out);
        }
        if (at[0] != 0x21 || dataEnd - at < 3) {
            return false;
        }
        if (at[1] == 0xF9) {
            // The graphic control extension is stepped over by its size byte alone.
            const int64_t skip = at[2] + 4;
            // A size of 4 makes skip 8: introducer, label, size byte, four data bytes and the
            // terminator.
            if (skip >= dataEnd - at) {
                return false;
            }
            at += skip;
            continue;
        }
        at += 2;
        while (at < dataEnd && *at != 0) {
            // The step is one size byte plus its data, clamped so that at stops at dataEnd when a
            // sub-block is cut short.
            at += std::min<int64_t>(*at + 1, dataEnd - at);
        }
        if (at >= dataEnd) {
            return false;
        }
        ++at;
    }
}

bool KImageHandlerGif::encode(uint8_t*& /*bytes*/, uint32_t& /*size*/, const KImageBuffer& /*image*/,
                              int32_t /*quality*/) {
    KEngineLog::log("GIF: encoding isn't supported");
    return false;
}

bool KImageHandlerGif::decodeImage(const uint8_t* at, uint32_t palette[256], int32_t screenWidth, int32_t screenHeight,
                                   uint8_t background, KImageBuffer& out) {
    if (dataEnd - at < kDescriptorSize) {
        return false;
    }
    const int32_t left = readLe16(at + 1);
    const int32_t top = readLe16(at + 3);
    const int32_t width = readLe16(at + 5);
    const int32_t height = readLe16(at + 7);
    const uint8_t flags = at[9];
    at += kDescriptorSize;
    if ((flags & 0x80) != 0) {
        const uint32_t entries = 2u << (flags & 7);
        if (dataEnd - at < static_cast<int64_t>(3 * entries + 13)) {
            return false;
        }
        readTable(at, entries, palette);
        at += 3 * entries;
    }
    // Grows the canvas so that the image rectangle fits: a screen width of 100 with left 90 and
    // width 20 gives 110. decodeCodes relies on this, as it doesn't clip.
    const int32_t canvasWidth = std::max(screenWidth, left + width);
    const int32_t canvasHeight = std::max(screenHeight, top + height);
    std::unique_ptr<uint32_t[]> canvas = allocateImagePixels(canvasWidth, canvasHeight);
    if (canvas == nullptr) {
        KEngineLog::log("GIF: image too large (%d x %d)", canvasWidth, canvasHeight);
        return false;
    }
    // Must come before the drawing, because pixels the code stream doesn't reach keep this colour.
    std::fill_n(canvas.get(), static_cast<size_t>(canvasWidth) * static_cast<size_t>(canvasHeight),
                palette[background]);
    // The drawing step writes a pixel before it tests for the end of the row, so an empty image
    // must not get there.
    if (width > 0 && height > 0) {
        const Frame frame{canvas.get(), canvasWidth, left, top, width, height, rowOrder(height, (flags & 0x40) != 0)};
        readPosition = at;
        decodeCodes(frame, palette);
    }
    out.set(canvasWidth, canvasHeight, false, canvas.release());
    return true;
}

void KImageHandlerGif::decodeCodes(const Frame& frame, const uint32_t palette[256]) {
    if (readPosition >= dataEnd) {
        return;
    }
    const int32_t minimumCodeSize = *readPosition++;
    // Beyond 11 the codes would outgrow the 12-bit tables.
    if (minimumCodeSize < 1 || minimumCodeSize > 11) {
        KEngineLog::log("GIF: invalid LZW code size (%d)", minimumCodeSize);
        return;
    }
    // With a minimum size of 2, codes 0 to 3 are colours, 4 clears, 5 ends, 6 is the first free
    // entry, and reading starts at 3 bits.
    initialCodeSize = minimumCodeSize + 1;
    clearCode = 1 << minimumCodeSize;
    const int32_t endCode = clearCode + 1;
    codeSize = initialCodeSize;
    highestCode = (1 << codeSize) - 1;
    int32_t nextFree = clearCode + 2;
    bitsHeld = 0;
    bitBuffer = 0;
    blockBytesLeft = 0;
    stopped = false;

    readCode();  // well-formed data starts with a clear code
    std::memset(prefix, 0, sizeof prefix);
    std::memset(suffix, 0, sizeof suffix);

    int32_t x = 0;
    int32_t row = 0;
    // False once the image's last row is full.
    const auto place = [&](uint8_t index) {
        const size_t y = static_cast<size_t>(frame.top + frame.order[static_cast<size_t>(row)]);
        frame.canvas[y * static_cast<size_t>(frame.canvasWidth) + static_cast<size_t>(frame.left + x)] = palette[index];
        if (++x == frame.width) {
            x = 0;
            ++row;
        }
        // Callers must stop on false, since the next call would index past the end of order.
        return row < frame.height;
    };

    // Following the prefix links yields a string from its last colour to its first, so it is
    // stacked here and placed in reverse.
    uint8_t stack[kMaxCodes];
    bool fresh = true;
    int32_t previous = 0;
    uint8_t first = 0;
    for (;;) {
        const int32_t code = readCode();
        // stopped is tested as well because readCode returns 0 at the end of the data, which is
        // also a valid colour code.
        if (stopped || code == endCode) {
            return;
        }
        if (fresh) {
            previous = code;
            first = static_cast<uint8_t>(code);
            fresh = false;
            if (!place(static_cast<uint8_t>(code))) {
                return;
            }
            continue;
        }
        if (code == clearCode) {
            codeSize = initialCodeSize;
            highestCode = (1 << codeSize) - 1;
            nextFree = clearCode + 2;
            fresh = true;
            continue;
        }
        if (code > nextFree) {
            KEngineLog::log("GIF: invalid LZW code");
            stopped = true;
            return;
        }
        int32_t depth = 0;
        int32_t walk = code;
        // The code names the entry about to be made: the previous string plus its own first
        // colour. With 6 free and 1 placed before, code 6 yields 1, 1.
        if (code == nextFree) {
            stack[depth++] = first;
            walk = previous;
        }
        while (walk >= clearCode) {
            // Damaged data can link entries in a circle; this ends the walk and keeps one slot for
            // the colour pushed after the loop.
            if (depth == kMaxCodes - 1) {
                KEngineLog::log("GIF: stack overflow");
                stopped = true;
                return;
            }
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        first = static_cast<uint8_t>(walk);
        stack[depth++] = first;
        while (depth > 0) {
            if (!place(stack[--depth])) {
                return;
            }
        }
        if (nextFree < kMaxCodes) {
            prefix[nextFree] = previous;
            suffix[nextFree] = first;
            ++nextFree;
            // Once entry 7 is filled, nextFree is 8 and above a highestCode of 7, so the next code
            // is read with 4 bits.
            if (nextFree > highestCode && codeSize < 12) {
                ++codeSize;
                highestCode = (1 << codeSize) - 1;
            }
        }
        previous = code;
    }
}

// Codes are packed from the lowest bit up and may span bytes and sub-blocks. With 3-bit codes,
// byte 0x8C gives 4, then 1, and its two top bits stay in bitBuffer for the next call. When the
// data runs out, stopped is set and the 0 returned is no code.
int32_t KImageHandlerGif::readCode() {
    while (bitsHeld < codeSize) {
        if (blockBytesLeft == 0) {
            if (readPosition >= dataEnd) {
                stopped = true;
                return 0;
            }
            blockBytesLeft = *readPosition++;
            if (blockBytesLeft == 0) {
                blockBytesLeft = 256;
            }
        }
        if (readPosition >= dataEnd) {
            stopped = true;
            return 0;
        }
        bitBuffer |= static_cast<uint32_t>(*readPosition++) << bitsHeld;
        bitsHeld += 8;
        --blockBytesLeft;
    }
    const int32_t code = static_cast<int32_t>(bitBuffer & ((1u << codeSize) - 1));
    bitBuffer >>= codeSize;
    bitsHeld -= codeSize;
    return code;
}

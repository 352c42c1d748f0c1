/*
 * Builds a GIF in memory in the order of the calls: the constructor writes the header, screen
 * description and optional colour table, and later calls append to the same output and return the
 * builder for chaining. An image goes from palette indices through row ordering and LZW coding
 * into length-prefixed sub-blocks. Nothing checks the order, so the caller must put a graphic
 * control before its image and the trailer last.
 */
#include "support/GifBuilder.h"

#include <algorithm>
#include <map>

namespace {

// Low byte first, as GIF stores its numbers: 300 becomes 0x2C, 0x01.
void append16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The size bits of a flags byte for a table of the given byte length.
uint8_t tableBits(const std::vector<uint8_t>& table) {
    // Bits n stand for 2 << n entries of 3 bytes, so a 12-byte table gives 1. Tables are written
    // without padding, so their entry count should be a power of two from 2 to 256.
    uint8_t bits = 0;
    while ((2u << bits) * 3 < table.size()) {
        ++bits;
    }
    return bits;
}

class BitWriter {
public:
    void put(int code, int width) {
        // Codes fill bytes from the lowest bit up: 4 and then 1, each 3 bits wide, leave 12 in the
        // buffer. A code must fit its width, or its upper bits would mix with the next code. At
        // most 7 bits stay held between calls.
        buffer |= static_cast<uint32_t>(code) << held;
        held += width;
        while (held >= 8) {
            bytes.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            held -= 8;
        }
    }
    std::vector<uint8_t> finish() {
        // The last partial byte goes out with its unused high bits zero.
        if (held > 0) {
            bytes.push_back(static_cast<uint8_t>(buffer));
        }
        return bytes;
    }

private:
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int held = 0;
};

}  // namespace

GifBuilder::GifBuilder(uint16_t screenWidth, uint16_t screenHeight, std::vector<uint8_t> globalTable,
                       uint8_t background) {
    out = {'G', 'I', 'F', '8', '9', 'a'};
    append16(out, screenWidth);
    append16(out, screenHeight);
    // The high bit announces a table; without one the size bits are left zero too.
    out.push_back(globalTable.empty() ? 0 : static_cast<uint8_t>(0x80 | tableBits(globalTable)));
    out.push_back(background);
    out.push_back(0);
    out.insert(out.end(), globalTable.begin(), globalTable.end());
}

GifBuilder& GifBuilder::graphicControl(uint8_t transparentIndex) {
    return raw({0x21, 0xF9, 4, 1, 0, 0, transparentIndex, 0});
}

GifBuilder& GifBuilder::comment(const std::string& text) {
    raw({0x21, 0xFE});
    return raw(subBlocks(std::vector<uint8_t>(text.begin(), text.end())));
}

GifBuilder& GifBuilder::image(const GifFrame& frame) {
    out.push_back(0x2C);
    append16(out, frame.left);
    append16(out, frame.top);
    append16(out, frame.width);
    append16(out, frame.height);
    uint8_t flags = frame.interlaced ? 0x40 : 0;
    if (!frame.localTable.empty()) {
        flags |= static_cast<uint8_t>(0x80 | tableBits(frame.localTable));
    }
    out.push_back(flags);
    out.insert(out.end(), frame.localTable.begin(), frame.localTable.end());
    out.push_back(static_cast<uint8_t>(frame.minimumCodeSize));
    std::vector<uint8_t> indices;
    // Indices are given from top to bottom and reordered here: a height of 8 is written as rows 0,
    // 4, 2, 6, 1, 3, 5, 7.
    if (frame.interlaced) {
        static constexpr int starts[] = {0, 4, 2, 1};
        static constexpr int steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = starts[pass]; y < frame.height; y += steps[pass]) {
                const auto row = frame.indices.begin() + static_cast<long>(y) * frame.width;
                indices.insert(indices.end(), row, row + frame.width);
            }
        }
    } else {
        indices = frame.indices;
    }
    const std::vector<uint8_t> codes =
            frame.codeStream.empty() ? encodeLzw(indices, frame.minimumCodeSize) : frame.codeStream;
    return raw(subBlocks(codes));
}

GifBuilder& GifBuilder::trailer() {
    return raw({0x3B});
}

GifBuilder& GifBuilder::raw(const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    return *this;
}

// For indices 1, 1, 1 and a minimum size of 2, the codes are 4 (clear), 1, 6 (the new pair 1, 1)
// and 5 (end), each 3 bits wide.
std::vector<uint8_t> GifBuilder::encodeLzw(const std::vector<uint8_t>& indices, int minimumCodeSize) {
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    BitWriter writer;
    int width = minimumCodeSize + 1;
    int next = clear + 2;
    std::map<std::pair<int, int>, int> table;
    writer.put(clear, width);
    if (indices.empty()) {
        writer.put(end, width);
        return writer.finish();
    }
    int current = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int c = indices[i];
        const auto found = table.find({current, c});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        writer.put(current, width);
        table[{current, c}] = next++;
        // The decoder adds each entry one code later, so it widens one entry later too.
        if (next > (1 << width) && width < 12) {
            // From a minimum size of 2, adding entry 8 raises next to 9, above 1 << 3, so the
            // following code takes 4 bits.
            ++width;
        }
        if (next == 4096) {
            // Code 4095 was the last that fits 12 bits. The clear code must go out at the old
            // width, before the table and width start over.
            writer.put(clear, width);
            table.clear();
            width = minimumCodeSize + 1;
            next = clear + 2;
        }
        current = c;
    }
    // The run still being matched has not been written yet.
    writer.put(current, width);
    writer.put(end, width);
    return writer.finish();
}

// Packs the codes as given, without checking them, so a stream can hold sequences that encodeLzw
// would not produce.
std::vector<uint8_t> GifBuilder::packCodes(const std::vector<std::pair<int, int>>& codes) {
    BitWriter writer;
    for (const auto& [code, width] : codes) {
        writer.put(code, width);
    }
    return writer.finish();
}

std::vector<uint8_t> GifBuilder::subBlocks(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> blocks;
    // 300 bytes become blocks of 255 and 45, then the closing zero; empty data gives the zero
    // alone.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t length = std::min<size_t>(255, data.size() - at);
        blocks.push_back(static_cast<uint8_t>(length));
        blocks.insert(blocks.end(), data.begin() + static_cast<long>(at),
                      data.begin() + static_cast<long>(at + length));
    }
    blocks.push_back(0);
    return blocks;
}

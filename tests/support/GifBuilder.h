#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One image of a GIF file. Indices run row by row from the top; the builder puts the rows in
// interlace order itself. codeStream, when set, replaces the LZW data written from the indices.
struct GifFrame {
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    bool interlaced = false;
    // R,G,B triples; empty for none. Its length must be a power of two from 2 to 256 entries.
    std::vector<uint8_t> localTable = {};
    std::vector<uint8_t> indices = {};
    int minimumCodeSize = 8;
    std::vector<uint8_t> codeStream = {};
};

// Writes GIF files block by block, with a small LZW encoder of its own that can also write
// broken code streams.
class GifBuilder {
public:
    // R,G,B triples as globalTable; empty for none.
    GifBuilder(uint16_t screenWidth, uint16_t screenHeight, std::vector<uint8_t> globalTable = {},
               uint8_t background = 0);

    GifBuilder& graphicControl(uint8_t transparentIndex);
    GifBuilder& comment(const std::string& text);
    GifBuilder& image(const GifFrame& frame);
    GifBuilder& trailer();
    GifBuilder& raw(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& bytes() const { return out; }

    // The LZW code stream of the indices: a clear code first, the end code last.
    static std::vector<uint8_t> encodeLzw(const std::vector<uint8_t>& indices, int minimumCodeSize);
    // Packs (code, width in bits) pairs lowest bit first.
    static std::vector<uint8_t> packCodes(const std::vector<std::pair<int, int>>& codes);
    // Cuts data into sub-blocks of up to 255 bytes and adds the terminator.
    static std::vector<uint8_t> subBlocks(const std::vector<uint8_t>& data);

private:
    std::vector<uint8_t> out;
};

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Finds a face's glyph record from a code point: one table of 2048 entries per distinct
// code point >> 11, the keys kept in ascending order. Code points above U+10FFFF have no entry,
// so a table never holds more than 544 blocks.
class GlyphBlocks {
public:
    // Entries are added in the caller's order; a code point added again keeps its first record.
    void add(uint32_t codePoint, int32_t record);
    // The record of the code point, or -1.
    int32_t find(uint32_t codePoint) const;
    int32_t getBlockCount() const { return static_cast<int32_t>(keys.size()); }
    void clear();

private:
    using Block = std::array<int32_t, 2048>;  // 1 + record, 0 for none

    std::vector<uint32_t> keys;
    std::vector<std::unique_ptr<Block>> blocks;
    // The block found last: text mostly stays within one.
    mutable uint32_t lastKey = 0;
    mutable const Block* lastBlock = nullptr;
};

/*
 * Maps code points to records through a sorted key list and a parallel list of heap blocks: add
 * makes a block for the first code point of its range, and find remembers the block it hit last.
 * Blocks stay in place when the lists grow, so that pointer survives later adds, and clear must
 * reset it.
 */
#include "engine/core/text/GlyphBlocks.h"

#include <algorithm>

namespace {

constexpr uint32_t kLastCodePoint = 0x10FFFF;

}  // namespace

void GlyphBlocks::add(uint32_t codePoint, int32_t record) {
    if (codePoint > kLastCodePoint || record < 0) {
        return;
    }
    const uint32_t key = codePoint >> 11;
    const auto place = std::lower_bound(keys.begin(), keys.end(), key);
    const auto index = static_cast<size_t>(place - keys.begin());
    if (place == keys.end() || *place != key) {
        keys.insert(place, key);
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(index), std::make_unique<Block>());
        blocks[index]->fill(0);
    }
    // 0x905 has key 1 and slot 0x105.
    int32_t& entry = (*blocks[index])[codePoint & 0x7FF];
    if (entry == 0) {
        entry = record + 1;
    }
}

int32_t GlyphBlocks::find(uint32_t codePoint) const {
    const uint32_t key = codePoint >> 11;
    if (lastBlock == nullptr || key != lastKey) {
        const auto place = std::lower_bound(keys.begin(), keys.end(), key);
        if (place == keys.end() || *place != key) {
            return -1;
        }
        lastKey = key;
        lastBlock = blocks[static_cast<size_t>(place - keys.begin())].get();
    }
    return (*lastBlock)[codePoint & 0x7FF] - 1;
}

void GlyphBlocks::clear() {
    keys.clear();
    blocks.clear();
    lastBlock = nullptr;
}

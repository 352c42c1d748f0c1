/*
 * Counts the leading records of a slice table.
 */
#include "engine/render/KTextureSlice.h"

int32_t KTextureSlice::countTable(const KTextureSlice* table) {
    if (table == nullptr) {
        return 0;
    }
    int32_t count = 0;
    // The bound is tested first, so a full table without a terminator is not read past record 15.
    while (count < maxSlices && !table[count].isTerminator()) {
        ++count;
    }
    return count;
}

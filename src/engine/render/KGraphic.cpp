/*
 * Packs three colour components into one key word: 1, 2, 3 give 0x010203.
 */
#include "engine/render/KGraphic.h"

uint32_t KGraphic::makeTransparentKey(int32_t c1, int32_t c2, int32_t c3) {
    return (static_cast<uint32_t>(c1) & 0xFFu) << 16 | (static_cast<uint32_t>(c2) & 0xFFu) << 8 |
           (static_cast<uint32_t>(c3) & 0xFFu);
}

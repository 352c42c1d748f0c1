/*
 * Finds the rectangle of a character on pictures that the caller owns. setGlyphTable indexes the
 * records by code point, setPage and setPageSpacing fill eight slots, and findGlyph joins a record
 * with its slot into the scratch glyph passed in.
 */
#include "engine/core/KText.h"

#include "engine/core/KEngineText.h"
#include "engine/core/text/GlyphBatch.h"
#include "engine/render/KGraphic.h"

namespace {

constexpr uint32_t kPages = 8;

}  // namespace

KText::KText() : KPagedTextFace(true) {
}

void KText::setGlyphTable(const KTextGlyph* newTable) {
    // Cleared before the null check, so no index into the former table survives.
    blocks.clear();
    table = newTable;
    if (table == nullptr) {
        return;
    }
    for (int32_t i = 0; table[i].codePoint != 0; ++i) {
        blocks.add(static_cast<uint32_t>(table[i].codePoint), i);
    }
}

void KText::setPage(int32_t index, KGraphic* page) {
    // The cast turns a negative index into a huge one, so a single comparison rejects both -1 and
    // 8.
    if (static_cast<uint32_t>(index) >= kPages) {
        return;
    }
    pages[static_cast<size_t>(index)] = page;
    if (page != nullptr) {
        applyLook(*page);
    }
    GlyphBatch::get();
}

void KText::setPageSpacing(int32_t index, float spacing) {
    if (static_cast<uint32_t>(index) < kPages) {
        pageSpacing[static_cast<size_t>(index)] = spacing;
    }
}

int32_t KText::getEncoding() const {
    return KEngineText::getBitmapFontEncoding();
}

int32_t KText::getHeight() const {
    return table != nullptr ? table[0].height : 0;
}

bool KText::prepareGlyphs() {
    return table != nullptr;
}

const KPagedTextFace::Glyph* KText::findGlyph(uint32_t codePoint, Glyph& scratch) const {
    const int32_t index = table != nullptr ? blocks.find(codePoint) : -1;
    if (index < 0) {
        return nullptr;
    }
    const KTextGlyph& record = table[index];
    const bool extended = KEngineText::hasExtendedGlyphs();
    const uint32_t page = extended ? static_cast<uint32_t>(record.page) : 0;
    if (page >= kPages) {
        return nullptr;
    }
    // Null when the slot was never set; the glyph is still returned with its measures.
    scratch.page = pages[page];
    scratch.sx1 = record.x1;
    scratch.sy1 = record.y1;
    // The record's right and bottom edges are inclusive: x1 = 10 and x2 = 17 give sx2 = 18 and a
    // reach of 8.
    scratch.sx2 = static_cast<float>(record.x2) + 1;
    scratch.sy2 = static_cast<float>(record.y2) + 1;
    scratch.advance = record.advance;
    scratch.pageSpacing = pageSpacing[page];
    scratch.penOffset = extended ? static_cast<float>(record.xOffset) : 0.0f;
    scratch.drawOffset = 0;
    scratch.yOffset = extended ? static_cast<float>(record.yOffset) : 0.0f;
    scratch.reach = scratch.sx2 - scratch.sx1;
    scratch.cellWidth = scratch.reach;
    return &scratch;
}

KGraphic* KText::getPage(int32_t index) const {
    return static_cast<uint32_t>(index) < kPages ? pages[static_cast<size_t>(index)] : nullptr;
}

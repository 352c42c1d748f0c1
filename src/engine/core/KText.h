#pragma once

#include <array>
#include <cstdint>

#include "engine/core/KTextGlyph.h"
#include "engine/core/text/GlyphBlocks.h"
#include "engine/core/text/KPagedTextFace.h"

class KGraphic;

// A bitmap font: glyphs are rectangles on up to eight pictures, described by a table of
// KTextGlyph. The table and the pictures belong to the caller and must outlive the face (or be
// replaced first). A face without a table has no glyphs. Pages can be set only once a window has
// chosen the renderer, since the first page makes the shared glyph batch.
class KText : public KPagedTextFace {
public:
    KText();

    // Keeps the pointer and indexes the table up to its zero record; when a code point occurs
    // twice the first record wins. None leaves the face without glyphs.
    void setGlyphTable(const KTextGlyph* table);
    // Index 0-7 (others are ignored). The page gets the face's tint and blend mode.
    void setPage(int32_t index, KGraphic* page);
    // Extra advance after every character drawn from that page; index 0-7.
    void setPageSpacing(int32_t index, float spacing);

    // KEngineText's bitmap-font encoding.
    int32_t getEncoding() const override;
    // The height of the table's first record; 0 without a table.
    int32_t getHeight() const override;

protected:
    bool prepareGlyphs() override;
    const Glyph* findGlyph(uint32_t codePoint, Glyph& scratch) const override;
    KGraphic* getPage(int32_t index) const override;

private:
    const KTextGlyph* table = nullptr;
    GlyphBlocks blocks;
    std::array<KGraphic*, 8> pages{};
    std::array<float, 8> pageSpacing{};
};

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/text/GlyphBlocks.h"
#include "engine/core/text/KPagedTextFace.h"

class KGraphic;
class TrueTypeFont;

// A TrueType (or other FreeType-readable) font rendered at run time: every character of the
// engine's glyph list (KEngineText::setGlyphList) is rendered at the face's size into at most
// eight square pictures, lazily, the first time a measure, draw or query needs the glyphs after
// the size changed. Code points without a glyph of their own draw as U+FFFD's glyph. A face whose
// font cannot be opened has no glyphs. Faces are made once a window has chosen the renderer.
class KTrueText : public KPagedTextFace {
public:
    // Opens the font through the engine's file registry; none or an unreadable file gives a face
    // without a font.
    explicit KTrueText(const char* fontFileName);
    ~KTrueText() override;
    KTrueText(const KTrueText&) = delete;
    KTrueText& operator=(const KTrueText&) = delete;

    // Size in points at 96 dots per inch (1-1000; 12 until set). The glyphs are rendered again at
    // once when the line height changes.
    void setHeight(int32_t size);

    // The glyph list's encoding.
    int32_t getEncoding() const override;
    // The font's line height in pixels plus how far the highest glyph reaches above its ascender.
    int32_t getHeight() const override;

    bool hasFont() const { return font != nullptr; }
    // The pictures and glyph records of the last rendering.
    int32_t getPageCount() const { return pageCount; }
    int32_t getGlyphCount() const { return static_cast<int32_t>(glyphs.size()); }

protected:
    bool prepareGlyphs() override;
    const Glyph* findGlyph(uint32_t codePoint, Glyph& scratch) const override;
    KGraphic* getPage(int32_t index) const override;

private:
    void renderGlyphs();
    void releasePages();

    std::unique_ptr<TrueTypeFont> font;
    bool sizeSet = false;
    bool glyphsDirty = true;
    int32_t rise = 0;
    int32_t pageCount = 0;
    std::array<std::unique_ptr<KGraphic>, 8> pages;
    // The pixels of each page, kept while the page lives: a picture keeps the pointer it was made
    // from and may upload it again.
    std::array<std::vector<uint32_t>, 8> pagePixels;
    std::vector<Glyph> glyphs;
    int32_t fallbackGlyph = 0;
    GlyphBlocks blocks;
    std::string fileName;
};

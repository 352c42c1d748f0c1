/*
 * Renders the engine's glyph list into atlas pictures and answers lookups from the result. The
 * constructor only opens the font; rendering happens when prepareGlyphs finds glyphsDirty set or
 * setHeight changes the line height. renderGlyphs replaces pictures, pixels, records and index
 * together, because the records hold bare pointers to the pictures.
 */
#include "engine/core/KTrueText.h"

#include <algorithm>

#include "engine/core/KEngineText.h"
#include "engine/core/KRenderMaker.h"
#include "engine/core/text/FreeTypeLibrary.h"
#include "engine/core/text/GlyphBatch.h"
#include "engine/core/text/TrueTypeAtlas.h"
#include "engine/core/text/TrueTypeFont.h"
#include "engine/render/KGraphic.h"

namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kByteOrderMark = 0xFEFF;
constexpr int32_t kMaxSize = 1000;
// 12 points in 26.6.
constexpr FT_F26Dot6 kDefaultCharSize = 768;

}  // namespace

KTrueText::KTrueText(const char* fontFileName) : KPagedTextFace(false) {
    GlyphBatch::get();
    FreeTypeLibrary::get();
    // A glyph list that was set earlier is kept.
    if (!KEngineText::hasGlyphList()) {
        KEngineText::setDefaultGlyphList();
    }
    if (fontFileName != nullptr) {
        font = TrueTypeFont::open(fontFileName);
        if (font != nullptr) {
            fileName = fontFileName;
        }
    }
}

KTrueText::~KTrueText() {
    releasePages();
}

void KTrueText::setHeight(int32_t size) {
    if (font == nullptr) {
        return;
    }
    // FreeType's 26.6 format has 64 units to the point: 12 gives 768, 5000 is cut to 1000 and
    // gives 64000, and 0 or less is raised to 64, one point.
    const FT_F26Dot6 charSize = std::max<FT_F26Dot6>(FT_F26Dot6{std::min(size, kMaxSize)} * 64, 64);
    const int32_t before = getHeight();
    if (!font->setCharSize(charSize)) {
        return;
    }
    sizeSet = true;
    // Both heights contain the rise of the last rendering, so it cancels out and only the font's
    // own line height decides.
    if (getHeight() != before) {
        glyphsDirty = true;
        renderGlyphs();
    }
}

int32_t KTrueText::getEncoding() const {
    return KEngineText::getGlyphListEncoding();
}

int32_t KTrueText::getHeight() const {
    return font != nullptr ? font->getLineHeight() + rise : 0;
}

bool KTrueText::prepareGlyphs() {
    if (font == nullptr) {
        return false;
    }
    if (glyphsDirty) {
        renderGlyphs();
    }
    return !glyphs.empty();
}

void KTrueText::releasePages() {
    for (size_t i = 0; i < pages.size(); ++i) {
        // The picture goes before its pixels, since it keeps a pointer to them.
        pages[i].reset();
        pagePixels[i] = {};
    }
    pageCount = 0;
}

void KTrueText::renderGlyphs() {
    // Cleared first, so a rendering that yields no glyphs is not repeated at every prepareGlyphs.
    glyphsDirty = false;
    releasePages();
    if (!sizeSet) {
        font->setCharSize(kDefaultCharSize);
    }
    TrueTypeAtlas atlas = TrueTypeAtlas::build(*font, KEngineText::getGlyphList(), fileName);
    // getHeight includes this from now on, so its answer can change with a rendering.
    rise = atlas.rise;
    for (size_t page = 0; page < atlas.pages.size(); ++page) {
        // Moved into the member before the picture is made, which needs the array at its lasting
        // address.
        pagePixels[page] = std::move(atlas.pages[page]);
        pages[page].reset(KRenderMaker::makeGraphic());
        if (pages[page] != nullptr) {
            pages[page]->createFromPixels(pagePixels[page].data(), atlas.side, atlas.side, true, true, false, nullptr);
            pages[page]->setFiltering(true);
            applyLook(*pages[page]);
        }
    }
    pageCount = static_cast<int32_t>(atlas.pages.size());

    glyphs.clear();
    glyphs.reserve(atlas.glyphs.size());
    blocks.clear();
    // The first record stands in for missing characters unless the list holds U+FFFD.
    fallbackGlyph = 0;
    for (const TrueTypeAtlas::Glyph& record : atlas.glyphs) {
        Glyph glyph;
        glyph.page = pages[static_cast<size_t>(record.page)].get();
        // One pixel past the cell on each side, as every glyph quad is drawn.
        glyph.sx1 = record.x1;
        glyph.sy1 = record.y1;
        glyph.sx2 = record.x2 + 1;
        glyph.sy2 = record.y2 + 1;
        glyph.advance = record.advance;
        glyph.drawOffset = record.xOffset;
        glyph.yOffset = record.yOffset;
        glyph.reach = record.advance;
        // A glyph wider than its advance widens the cell: advance 5 with x1 = 10 and x2 = 18 gives
        // 8.
        glyph.cellWidth = std::max(record.advance, record.x2 - record.x1);
        const auto index = static_cast<int32_t>(glyphs.size());
        if (record.codePoint == kReplacementCharacter) {
            fallbackGlyph = index;
        }
        blocks.add(record.codePoint, index);
        glyphs.push_back(glyph);
    }
}

const KPagedTextFace::Glyph* KTrueText::findGlyph(uint32_t codePoint, Glyph&) const {
    // A byte order mark gets no glyph, not even the fallback. The empty check protects the
    // fallback index 0 below.
    if (codePoint == kByteOrderMark || glyphs.empty()) {
        return nullptr;
    }
    const int32_t index = blocks.find(codePoint);
    // The pointer leads into the vector, so it holds only until the next rendering.
    return &glyphs[static_cast<size_t>(index >= 0 ? index : fallbackGlyph)];
}

KGraphic* KTrueText::getPage(int32_t index) const {
    return static_cast<uint32_t>(index) < pages.size() ? pages[static_cast<size_t>(index)].get() : nullptr;
}

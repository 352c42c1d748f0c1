/*
 * Opens an engine text face for a path, measures text through it and hands it out for drawing.
 * Open chooses the kind of face; a bitmap face starts bare, and the first GetTextFace call gives
 * it its pages, glyph table and spacing and records this in prepared. StringWidth and CharWidth go
 * through GetTextFace, so they measure with a face that is ready. Code that installs a new face
 * must also clear prepared, or a bitmap face would be left without its glyphs.
 */
#include "framework/ui/fonts/LarkFont.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/KEngineText.h"
#include "engine/core/KText.h"
#include "engine/core/KTrueText.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/TrueTypeFontFile.h"
#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

LarkFont::LarkFont() = default;

LarkFont::LarkFont(const std::u16string& fontPath) {
    Open(fontPath);
}

LarkFont::LarkFont(const LarkFont& other)
    : kerning(other.kerning),
      path(other.path),
      name(other.name),
      style(other.style),
      size(other.size),
      ascent(other.ascent),
      descent(other.descent),
      leading(other.leading),
      height(other.height),
      lineSpacingOffset(other.lineSpacingOffset) {
    // The copy starts with prepared false, so a bitmap copy builds its own glyph table at its
    // first GetTextFace call and does not depend on the other font's table.
    if (other.BitmapFace() != nullptr) {
        pages = other.pages;
        glyphs = other.glyphs;
        face = std::make_unique<KText>();
    } else {
        Open(path);
    }
}

// The face goes before the glyph table and the pages it reads.
LarkFont::~LarkFont() {
    face.reset();
}

void LarkFont::Reset() {
    ascent = 0;
    descent = 0;
    leading = 0;
    height = 0;
    lineSpacingOffset = 0;
    kerning = 0;
    size = 12;
    prepared = false;
    // Same order as in the destructor: the bitmap face reads the glyph table, so it must go first.
    face.reset();
    glyphTable.reset();
}

bool LarkFont::OpenNarrow(const std::string& narrowPath) {
    return Open(WidenString(narrowPath));
}

bool LarkFont::Open(const std::u16string& fontPath) {
    face.reset();
    for (ImageRef& page : pages) {
        page.Release();
    }
    path = fontPath;
    if (ToLower(PathExtension(path)) == u"xml") {
        if (!LoadDescription(path)) {
            return false;
        }
        face = std::make_unique<KText>();
    } else {
        face = std::make_unique<KTrueText>(TrueTypeFontFile(path).c_str());
    }
    // A new face has nothing yet. The table of the previous face stays allocated until GetTextFace
    // replaces it.
    prepared = false;
    return true;
}

bool LarkFont::OpenPair(const std::string& /*first*/, const std::string& /*second*/) {
    return false;
}

void LarkFont::SetSize(int32_t newSize) {
    // The cast gives null for a bitmap face and for no face alike, so size changes only together
    // with a TrueType face.
    if (auto* trueType = dynamic_cast<KTrueText*>(face.get())) {
        size = newSize;
        trueType->setHeight(newSize);
    }
}

int32_t LarkFont::GetHeight() {
    return face != nullptr ? std::max(height, face->getHeight()) : height;
}

void LarkFont::SetKerning(int32_t newKerning) {
    kerning = newKerning;
    KText* const bitmap = BitmapFace();
    // Before preparation the field alone is enough, since GetTextFace passes it on later.
    if (prepared && bitmap != nullptr) {
        for (int32_t page = 0; page < kPageCount; ++page) {
            bitmap->setPageSpacing(page, static_cast<float>(kerning));
        }
    }
}

int32_t LarkFont::GetLineSpacingOffset() {
    if (IsTrueType()) {
        return std::max(lineSpacingOffset, TruncateToInt(face->getLineSpacing()));
    }
    return lineSpacingOffset;
}

int32_t LarkFont::GetLineSpacing() {
    // Summed in 64 bits and then clamped, because a description may hold any height. With a
    // described height of 16, an offset of 2, a face height of 15 and a face spacing of 4, own is
    // 18 and the face gives 19, so the result is 19.
    const int32_t own = ClampToInt(int64_t{GetHeight()} + lineSpacingOffset);
    if (face == nullptr) {
        return own;
    }
    const float faceSpacing = static_cast<float>(face->getHeight()) + face->getLineSpacing();
    return std::max(own, TruncateToInt(faceSpacing));
}

int32_t LarkFont::StringWidth(const std::u16string& text) {
    KTextFace* const textFace = GetTextFace();
    if (textFace == nullptr) {
        return -1;
    }
    return TruncateToInt(textFace->getStringWidth(text.c_str(), 0, 1.0f, KEngineText::kEncodingUtf16));
}

int32_t LarkFont::CharWidth(char16_t character) {
    KTextFace* const textFace = GetTextFace();
    if (textFace == nullptr) {
        return -1;
    }
    if (BitmapFace() != nullptr) {
        // A linear search in which the first record wins when a character is listed twice. The
        // advance is returned without the kerning.
        const auto glyph = std::find_if(glyphs.begin(), glyphs.end(),
                                        [character](const KTextGlyph& g) { return g.codePoint == character; });
        if (glyph != glyphs.end()) {
            return glyph->advance;
        }
    }
    const char16_t text[2] = {character, 0};
    return TruncateToInt(std::ceil(textFace->getStringWidth(text, 0, 1.0f, KEngineText::kEncodingUtf16)));
}

int32_t LarkFont::GetCharKerning(char16_t /*character*/, char16_t /*next*/) {
    return kerning;
}

LarkFont* LarkFont::Duplicate() {
    return new LarkFont(*this);
}

KTextFace* LarkFont::GetTextFace() {
    if (prepared) {
        return face.get();
    }
    // Set for a TrueType face too, which needs no preparation, so later calls return at once.
    prepared = true;
    KText* const bitmap = BitmapFace();
    if (bitmap == nullptr) {
        return face.get();
    }
    for (int32_t index = 0; index < kPageCount; ++index) {
        if (LarkImage* const image = pages[static_cast<size_t>(index)].GetImage()) {
            bitmap->setPage(index, image->GetGraphic());
        }
    }
    // One record more than there are characters, left at its initial value to end the table: 95
    // characters take 96 records.
    auto table = std::make_unique<KTextGlyph[]>(glyphs.size() + 1);
    std::copy(glyphs.begin(), glyphs.end(), table.get());
    // The face is pointed at the new table before the assignment below frees the old one, so it
    // never holds a pointer to deleted records.
    bitmap->setGlyphTable(table.get());
    glyphTable = std::move(table);
    for (int32_t page = 0; page < kPageCount; ++page) {
        bitmap->setPageSpacing(page, static_cast<float>(kerning));
    }
    bitmap->setLineSpacing(static_cast<float>(lineSpacingOffset));
    return face.get();
}

LarkImage* LarkFont::GetPage(int32_t index) const {
    return index >= 0 && index < kPageCount ? pages[static_cast<size_t>(index)].GetImage() : nullptr;
}

KText* LarkFont::BitmapFace() const {
    return dynamic_cast<KText*>(face.get());
}

bool LarkFont::IsTrueType() const {
    return dynamic_cast<KTrueText*>(face.get()) != nullptr;
}

}  // namespace Lark

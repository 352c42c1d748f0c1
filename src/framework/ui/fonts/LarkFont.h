#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KTextGlyph.h"
#include "framework/ui/graphics/ImageRef.h"

class KText;
class KTextFace;

namespace Lark {

class XMLElement;

// The font of the widgets and of the drawing context's text: a thin object over one engine text
// face. A path ending in ".xml" (any case) opens a described font: an XML file listing up to
// eight glyph pages and every character's rectangle on them, drawn by a bitmap face (KText). Any
// other path opens a TrueType face (KTrueText), which exists even when the file cannot be read.
//
// Widths and heights are whole pixels. A font without a face measures -1 and has no face to
// draw with; its metric getters answer what was read before.
class LarkFont {
public:
    static constexpr int32_t kPageCount = 8;

    LarkFont();
    explicit LarkFont(const std::u16string& path);
    // The other's metrics, names and path. A bitmap font shares the other's glyph pages and
    // copies its characters into a new face; any other font opens its path again (without the
    // other's size).
    LarkFont(const LarkFont& other);
    LarkFont& operator=(const LarkFont&) = delete;
    virtual ~LarkFont();

    // Metrics, kerning and the line spacing offset 0, size 12, not prepared; the face and the
    // glyph table are deleted. Glyphs, names, pages and the path stay.
    virtual void Reset();
    // Reads a described-font XML into the metrics, names, glyph pages and characters, starting
    // from an empty character list. False when the file cannot be read or a glyph page cannot be
    // loaded; an XML error part way keeps what was read before it and answers true.
    virtual bool LoadDescription(const std::u16string& path);
    virtual bool OpenNarrow(const std::string& path);
    // Drops the face and the glyph pages, then opens the path as described above. False only for
    // a described font that cannot be read, which leaves the font without a face.
    virtual bool Open(const std::u16string& path);
    // No font opens from a pair of names.
    virtual bool OpenPair(const std::string& first, const std::string& second);
    // Applies the size to a TrueType face (points at 96 dots per inch); a font with another face
    // or none keeps its size.
    virtual void SetSize(int32_t newSize);
    virtual int32_t GetAscent() { return ascent; }
    virtual int32_t GetLeading() { return leading; }
    virtual int32_t GetDescent() { return descent; }
    // The described height, or the face's line height when that is larger.
    virtual int32_t GetHeight();
    virtual int32_t GetKerning() { return kerning; }
    // Becomes the extra advance after every character of a prepared bitmap face.
    virtual void SetKerning(int32_t newKerning);
    // A TrueType face's line spacing when that is larger than the offset.
    virtual int32_t GetLineSpacingOffset();
    // The distance from one line's top to the next's.
    virtual int32_t GetLineSpacing();
    // The width of one line of text.
    virtual int32_t StringWidth(const std::u16string& text);
    // A bitmap face's advance for a character it has; otherwise the width of the character as a
    // one-character text, rounded up.
    virtual int32_t CharWidth(char16_t character);
    // The font's kerning, whatever the pair.
    virtual int32_t GetCharKerning(char16_t character, char16_t next);
    virtual std::u16string GetName() { return name; }
    virtual std::u16string GetStyle() { return style; }
    virtual int32_t GetSize() { return size; }
    // The size without touching the face.
    virtual void SetSizeValue(int32_t newSize) { size = newSize; }
    // A new font made by the copy constructor; the caller owns it.
    virtual LarkFont* Duplicate();
    // The face, handed its glyph pages, characters and spacing at the first call when it is a
    // bitmap face; null without a face.
    virtual KTextFace* GetTextFace();

    const std::u16string& GetPath() const { return path; }
    const std::vector<KTextGlyph>& GetGlyphs() const { return glyphs; }
    LarkImage* GetPage(int32_t index) const;

private:
    // The bitmap face, or null when the face is another kind or absent.
    KText* BitmapFace() const;
    bool IsTrueType() const;
    // The parts of a description: the root's metrics and names, one glyph page (false when its
    // image cannot be loaded), one character.
    void ReadFontAttributes(const XMLElement& element);
    bool ReadPlane(const XMLElement& element, const std::u16string& descriptionPath);
    void ReadChar(const XMLElement& element);

    std::unique_ptr<KTextFace> face;
    std::array<ImageRef, kPageCount> pages;
    bool prepared = false;
    int32_t kerning = 0;
    std::u16string path;
    std::u16string name;
    std::u16string style;
    int32_t size = 12;
    std::vector<KTextGlyph> glyphs;
    // The glyphs and a terminating zero record, as the bitmap face reads them.
    std::unique_ptr<KTextGlyph[]> glyphTable;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t leading = 0;
    int32_t height = 0;
    int32_t lineSpacingOffset = 0;
};

}  // namespace Lark

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// FreeType's types, kept out of the users' way.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace demogen {

// One glyph rendered in 8-bit coverage, as FreeType places it: left and top are the distances
// from the pen on the baseline to the bitmap's left column and top row (top upwards).
struct RenderedGlyph {
    int32_t advance = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t rows = 0;
    // rows x width coverage bytes, top row first.
    std::vector<uint8_t> coverage;
};

// A TrueType face opened with FreeType at a size in pixels per em, rendering unhinted and
// anti-aliased, with advances and kerning rounded to whole pixels from the face's own design
// units, so that they agree with any other reader of the same file.
class GlyphFace {
public:
    GlyphFace(const std::string& path, int32_t pixelSize);
    ~GlyphFace();
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;

    bool isOpen() const { return face != nullptr; }
    bool hasGlyph(char32_t c) const;
    // None when the face has no glyph for the character or cannot render it.
    std::optional<RenderedGlyph> render(char32_t c) const;
    // The adjustment between the two characters from the face's kerning table; 0 without one.
    int32_t kerning(char32_t first, char32_t second) const;
    bool hasKerning() const;
    // The face's line metrics in pixels: ascender up from the baseline, descender down, gap.
    int32_t ascender() const;
    int32_t descender() const;
    int32_t lineGap() const;

private:
    // A value in font units as pixels at this size, rounded to the nearest.
    int32_t pixels(int64_t fontUnits) const;

    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    int32_t pixelSize;
};

}  // namespace demogen

/*
 * Opens a font file with FreeType and reads glyph bitmaps and metrics from it. A failure at any
 * step of the constructor leaves the face null, and the public queries answer that with none,
 * false or 0. Advances, kerning and line metrics are read in design units and rounded by pixels,
 * while bitmaps come from FreeType at the size set on opening.
 */
#include "demo/demogen/GlyphFace.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace demogen {

GlyphFace::GlyphFace(const std::string& path, int32_t pixelSize) : pixelSize(pixelSize) {
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return;
    }
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        face = nullptr;
        return;
    }
    // A face without outlines is refused, as pixels divides by units_per_EM, which has meaning for
    // scalable faces only.
    if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(face);
        face = nullptr;
    }
}

GlyphFace::~GlyphFace() {
    // The face goes first: FT_Done_FreeType also frees the faces of its library, so the other
    // order would free this one twice.
    if (face != nullptr) {
        FT_Done_Face(face);
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
}

// Needs an open face. At 16 pixels and 2048 units per em, 1229 units are 9.6 pixels and give 10.
int32_t GlyphFace::pixels(int64_t fontUnits) const {
    return static_cast<int32_t>(
            std::lround(static_cast<double>(fontUnits) * pixelSize / static_cast<double>(face->units_per_EM)));
}

bool GlyphFace::hasGlyph(char32_t c) const {
    return face != nullptr && FT_Get_Char_Index(face, c) != 0;
}

std::optional<RenderedGlyph> GlyphFace::render(char32_t c) const {
    if (!hasGlyph(c)) {
        return std::nullopt;
    }
    const FT_UInt index = FT_Get_Char_Index(face, c);
    FT_Fixed designAdvance = 0;
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &designAdvance) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return std::nullopt;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // A blank glyph such as the space has no rows and passes whatever its pixel mode.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0) {
        return std::nullopt;
    }
    RenderedGlyph glyph;
    glyph.advance = pixels(designAdvance);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.width = static_cast<int32_t>(bitmap.width);
    glyph.rows = static_cast<int32_t>(bitmap.rows);
    // The bitmap belongs to the face's one glyph slot, which the next render overwrites, so the
    // coverage is copied out.
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
    for (int32_t y = 0; y < glyph.rows; ++y) {
        // Rows lie pitch bytes apart, which can be more than the width, so they are copied one by
        // one.
        const unsigned char* const row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy_n(row, glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
    }
    return glyph;
}

bool GlyphFace::hasKerning() const {
    return face != nullptr && FT_HAS_KERNING(face);
}

int32_t GlyphFace::kerning(char32_t first, char32_t second) const {
    if (!hasKerning()) {
        return 0;
    }
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second), FT_KERNING_UNSCALED,
                       &delta) != 0) {
        return 0;
    }
    return pixels(delta.x);
}

int32_t GlyphFace::ascender() const {
    return face != nullptr ? pixels(face->ascender) : 0;
}

int32_t GlyphFace::descender() const {
    // FreeType gives the descender as negative below the baseline; the sign is turned to make it a
    // depth.
    return face != nullptr ? pixels(-face->descender) : 0;
}

int32_t GlyphFace::lineGap() const {
    return face != nullptr ? pixels(face->height - face->ascender + face->descender) : 0;
}

}  // namespace demogen

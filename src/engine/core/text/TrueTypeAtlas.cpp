/*
 * Turns code points into packed glyph pages in two passes over one font. The first measures each
 * glyph and lets the packer assign its cell; the second, once the common page side is known,
 * renders the placed glyphs and copies their pixels into those cells. The font must already have
 * its size, because line height and ascender steer the packing.
 */
#include "engine/core/text/TrueTypeAtlas.h"

#include <algorithm>
#include <string>

#include "engine/core/KEngineLog.h"
#include "engine/core/text/TrueTypeFont.h"

namespace {

constexpr int32_t kMaxPages = 8;
constexpr int32_t kGap = 2;

// Glyphs larger than a page are cut to fit one with its margins.
int32_t fitPage(unsigned int size, int32_t pageSide) {
    return static_cast<int32_t>(std::min<unsigned int>(size, static_cast<unsigned int>(pageSide - 2 * kGap)));
}

int32_t saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, -(int64_t{1} << 30), int64_t{1} << 30));
}

// Fills rows left to right and top to bottom, then goes on to the next page. The pen is the top
// left corner of the next cell, and a page once left is not revisited.
class Packer {
public:
    Packer(int32_t pageSide, int32_t ascender) : pageSide(pageSide), ascender(ascender) {}

    // False once the pages are full.
    bool place(uint32_t codePoint, const FT_GlyphSlotRec& slot, std::vector<TrueTypeAtlas::Glyph>& glyphs) {
        const int32_t width = fitPage(slot.bitmap.width, pageSide);
        const int32_t rows = fitPage(slot.bitmap.rows, pageSide);
        int32_t x = penX;
        int32_t y = penY;
        // A new row keeps the height of the last one.
        if (x + width + kGap > pageSide) {
            x = kGap;
            y += rowHeight + kGap;
        }
        // The kept height counts too, so a low glyph may open a new page although its own rows
        // would fit.
        if (y + std::max(rowHeight, rows) > pageSide) {
            if (page + 1 >= kMaxPages) {
                // Only the locals x and y have moved so far, so a refusal leaves the pen, the page
                // count and the glyph list as they were.
                return false;
            }
            ++page;
            x = kGap;
            y = kGap;
            rowHeight = 0;
        }
        penX = x;
        penY = y;
        TrueTypeAtlas::Glyph glyph;
        glyph.codePoint = codePoint;
        glyph.x1 = static_cast<float>(penX);
        glyph.y1 = static_cast<float>(penY);
        glyph.x2 = static_cast<float>(penX + width);
        glyph.y2 = static_cast<float>(penY + rows);
        glyph.advance = static_cast<float>(slot.advance.x >> 6);
        glyph.page = page;
        glyph.xOffset = static_cast<float>(slot.bitmap_left);
        // Distance from the ascender line down to the bitmap's top, negative for a glyph that
        // reaches above it. With an ascender of 15, a top of 12 gives 3; a top of 17 gives -2 and
        // a rise of 2.
        glyph.yOffset = static_cast<float>(saturate(int64_t{ascender} - slot.bitmap_top));
        glyphs.push_back(glyph);
        if (rows > rowHeight) {
            // The extra rows are slack: after a glyph of 10 rows the height is 15, one of 13
            // leaves it so, one of 16 makes it 21.
            rowHeight = rows + 5;
        }
        penX += width + kGap;
        rise = std::max(rise, saturate(int64_t{slot.bitmap_top} - ascender));
        return true;
    }

    int32_t getRise() const { return rise; }
    int32_t getPageCount() const { return page + 1; }
    int32_t getLastRowBottom() const { return penY + rowHeight; }

private:
    const int32_t pageSide;
    const int32_t ascender;
    int32_t penX = kGap;
    int32_t penY = kGap;
    int32_t rowHeight = 0;
    int32_t page = 0;
    int32_t rise = 0;
};

// Smallest power of two, from 4 up, that covers the last row and the cells of all pages: 130 gives
// 256.
int32_t pictureSide(const std::vector<TrueTypeAtlas::Glyph>& glyphs, int32_t lastRowBottom) {
    int32_t needed = lastRowBottom;
    for (const TrueTypeAtlas::Glyph& glyph : glyphs) {
        needed = std::max({needed, static_cast<int32_t>(glyph.x2), static_cast<int32_t>(glyph.y2)});
    }
    int32_t side = 4;
    while (side < needed) {
        side *= 2;
    }
    return side;
}

// Copies the rendered bitmap into the glyph's cell, never past it.
void paint(const FT_Bitmap& bitmap, const TrueTypeAtlas::Glyph& glyph, int32_t side, std::vector<uint32_t>& pixels) {
    const bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    if (bitmap.buffer == nullptr || (!grey && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)) {
        return;
    }
    const auto x1 = static_cast<int32_t>(glyph.x1);
    const auto y1 = static_cast<int32_t>(glyph.y1);
    const int32_t width = std::min(static_cast<int32_t>(glyph.x2) - x1, static_cast<int32_t>(bitmap.width));
    const int32_t rows = std::min(static_cast<int32_t>(glyph.y2) - y1, static_cast<int32_t>(bitmap.rows));
    const unsigned char* top = bitmap.buffer;
    if (bitmap.pitch < 0) {
        // With a negative pitch the buffer begins with the bottom row. For 3 rows and a pitch of
        // -8 the top row is at +16, and adding the pitch still steps one row down.
        top -= static_cast<ptrdiff_t>(bitmap.rows - 1) * bitmap.pitch;
    }
    for (int32_t y = 0; y < rows; ++y) {
        const unsigned char* const source = top + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        uint32_t* const target = pixels.data() + static_cast<size_t>(y1 + y) * static_cast<size_t>(side) + x1;
        if (grey) {
            for (int32_t x = 0; x < width; ++x) {
                target[x] = uint32_t{source[x]} << 24 | 0xFFFFFF;
            }
        } else {
            for (int32_t x = 0; x < width; ++x) {
                // The highest bit is the leftmost pixel: x = 10 tests 0x20 in byte 1.
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 0xFFFFFFFF : 0x00FFFFFF;
            }
        }
    }
}

}  // namespace

TrueTypeAtlas TrueTypeAtlas::build(TrueTypeFont& font, std::span<const uint32_t> codePoints,
                                   std::string_view fileName) {
    TrueTypeAtlas atlas;
    const int32_t pageSide = font.getLineHeight() < 20 ? 256 : 512;
    Packer packer(pageSide, font.getAscender());
    atlas.glyphs.reserve(codePoints.size() + 1);
    for (const uint32_t codePoint : codePoints) {
        // The face has one slot that the next load overwrites, so place copies the metrics out at
        // once.
        const FT_GlyphSlotRec* const slot = font.measureGlyph(codePoint);
        if (slot == nullptr) {
            continue;
        }
        if (!packer.place(codePoint, *slot, atlas.glyphs)) {
            const std::string name(fileName);
            KEngineLog::log(
                    "KTrueText: %s: maximum graphics per font reached, some characters will be missing, "
                    "WARNING.",
                    name.c_str());
            break;
        }
    }
    atlas.rise = packer.getRise();
    // The rise is final only after the last placement; adding it leaves no offset below 0.
    for (Glyph& glyph : atlas.glyphs) {
        glyph.yOffset += static_cast<float>(atlas.rise);
    }
    // Leaves side 0 and no pages; the packer would report one page even with nothing placed.
    if (atlas.glyphs.empty()) {
        return atlas;
    }
    atlas.side = pictureSide(atlas.glyphs, packer.getLastRowBottom());
    const size_t area = static_cast<size_t>(atlas.side) * static_cast<size_t>(atlas.side);
    atlas.pages.resize(static_cast<size_t>(packer.getPageCount()));
    for (std::vector<uint32_t>& page : atlas.pages) {
        // The words start as zero, which is transparent, so gaps and cells left unpainted show
        // nothing.
        page.resize(area);
    }
    for (const Glyph& glyph : atlas.glyphs) {
        if (const FT_GlyphSlotRec* const slot = font.renderGlyph(glyph.codePoint)) {
            paint(slot->bitmap, glyph, atlas.side, atlas.pages[static_cast<size_t>(glyph.page)]);
        }
    }
    return atlas;
}

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Writes a minimal TrueType font (head, hhea, maxp, OS/2, hmtx, cmap, loca, glyf, name, post)
// whose glyphs are unions of axis-aligned boxes, so that metrics at a given size are known
// exactly. Coordinates are font units, y upwards from the baseline. The first glyph added is the
// .notdef glyph. Code points up to U+FFFF go into a format 4 table; when any lies above, a
// format 12 table is written as well.
class TrueTypeFontBuilder {
public:
    struct Box {
        int16_t x1;
        int16_t y1;
        int16_t x2;
        int16_t y2;
    };

    TrueTypeFontBuilder(uint16_t unitsPerEm, int16_t ascender, int16_t descender, int16_t lineGap);

    // Returns the new glyph's index.
    uint16_t addGlyph(uint16_t advance, std::vector<Box> boxes);
    void map(uint32_t codePoint, uint16_t glyph);
    void mapRange(uint32_t first, uint32_t last, uint16_t glyph);

    std::string build() const;

private:
    struct Glyph {
        uint16_t advance;
        std::vector<Box> boxes;
    };

    std::string head() const;
    std::string hhea() const;
    std::string maxp() const;
    std::string os2() const;
    std::string hmtx() const;
    std::string cmap() const;
    std::string glyf(std::vector<uint32_t>& offsets) const;
    std::string loca(const std::vector<uint32_t>& offsets) const;
    static std::string name();
    static std::string post();

    uint16_t unitsPerEm;
    int16_t ascender;
    int16_t descender;
    int16_t lineGap;
    std::vector<Glyph> glyphs;
    std::map<uint32_t, uint16_t> codePoints;
};

// The font most text tests use: 1000 units per em, ascender 800, descender -200, no line gap, so
// the line height in pixels is the size in pixels per em rounded (14 points at 96 dpi: 18.67 ->
// 19; 15 points: 20). Glyphs:
//   0 .notdef: empty, advance 500
//   1 block:   the whole em box (0, -200)-(1000, 800), advance 1000; mapped to 33-126 and 160-255
//   2 blank:   empty, advance 500; mapped to 32
//   3 bar:     (100, 0)-(300, 800), advance 400; mapped to U+FFFD and U+2588
//   4 small:   (0, 0)-(500, 500), advance 600; mapped to U+1F600
std::string makeTestFont();

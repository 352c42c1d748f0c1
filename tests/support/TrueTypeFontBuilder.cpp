/*
 * Assembles a TrueType font in memory from glyphs that are sets of rectangles. Glyphs are added
 * first, since addGlyph returns the index that the code point mappings need; build then turns both
 * into tables. It makes the glyf table before the others because that step also yields the offsets
 * loca stores. The directory, the padded tables and a checksum over the whole file follow. Several
 * tables must agree with one another: the glyph count in maxp and hhea with the entries of hmtx
 * and loca, and the offset format in head with the width loca uses.
 */
#include "support/TrueTypeFontBuilder.h"

#include <algorithm>
#include <utility>

namespace {

// Big-endian fields, as every TrueType table stores them.
class Writer {
public:
    // Keeps the low byte alone; the wider writers rely on that when they pass a shifted value
    // without masking it.
    Writer& u8(uint32_t value) {
        bytes += static_cast<char>(value & 0xFF);
        return *this;
    }
    Writer& u16(uint32_t value) { return u8(value >> 8).u8(value); }
    // The conversion to unsigned gives two's complement: -200 is stored as 0xFF38.
    Writer& i16(int32_t value) { return u16(static_cast<uint32_t>(value) & 0xFFFF); }
    Writer& u32(uint32_t value) { return u16(value >> 16).u16(value); }
    Writer& zeros(size_t count) {
        bytes.append(count, '\0');
        return *this;
    }
    Writer& raw(const std::string& data) {
        bytes += data;
        return *this;
    }
    // The outer remainder makes an aligned size add nothing: 6 bytes gain 2, 8 gain 0.
    void padTo4() { bytes.append((4 - bytes.size() % 4) % 4, '\0'); }
    size_t size() const { return bytes.size(); }
    std::string take() { return std::move(bytes); }

private:
    std::string bytes;
};

// Adds the table up as big-endian 32-bit words, wrapping on overflow. Bytes past the end count as
// zero, so a table has the same sum before and after padding.
uint32_t checksum(const std::string& table) {
    uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) {
            const uint8_t byte = i + k < table.size() ? static_cast<uint8_t>(table[i + k]) : 0;
            word = word << 8 | byte;
        }
        sum += word;
    }
    return sum;
}

// searchRange, entrySelector and rangeShift of a binary-search header over count items of size.
struct SearchFields {
    uint16_t range;
    uint16_t selector;
    uint16_t shift;
};

// Finds the largest power of two not above count, which must be at least 1. For 10 directory
// entries of 16 bytes that is 8, giving range 128, selector 3 and shift (10 - 8) * 16 = 32.
SearchFields searchFields(uint32_t count, uint32_t size) {
    uint32_t power = 1;
    uint16_t selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    return {static_cast<uint16_t>(power * size), selector, static_cast<uint16_t>((count - power) * size)};
}

// A run of consecutive code points whose glyphs are consecutive too.
struct Run {
    uint32_t first;
    uint32_t last;
    uint16_t glyph;
};

// Relies on the map's ascending order, both to stop at the bound, which is exclusive, and to
// compare with the last run alone. Code points that share one glyph do not merge: with 33 and 34
// both on glyph 1, the run starting at 33 would expect glyph 2 for 34, so a new run begins.
std::vector<Run> runsOf(const std::map<uint32_t, uint16_t>& codePoints, uint32_t below) {
    std::vector<Run> runs;
    for (const auto& [codePoint, glyph] : codePoints) {
        if (codePoint >= below) {
            break;
        }
        if (!runs.empty() && runs.back().last + 1 == codePoint &&
            runs.back().glyph + (codePoint - runs.back().first) == glyph) {
            runs.back().last = codePoint;
        } else {
            runs.push_back({codePoint, codePoint, glyph});
        }
    }
    return runs;
}

std::string cmapFormat4(const std::map<uint32_t, uint16_t>& codePoints) {
    std::vector<Run> runs = runsOf(codePoints, 0xFFFF);
    // Format 4 must end with a segment for 0xFFFF. The bound above keeps that code point out of
    // the other runs, so it occurs once, and its delta of 1 wraps it to glyph 0.
    runs.push_back({0xFFFF, 0xFFFF, 0});
    const auto segments = static_cast<uint32_t>(runs.size());
    const SearchFields search = searchFields(segments, 2);
    Writer table;
    // The length is 14 header bytes, 2 bytes of padding between the arrays, and four 16-bit values
    // for each segment.
    table.u16(4).u16(16 + segments * 8).u16(0);
    table.u16(segments * 2).u16(search.range).u16(search.selector).u16(search.shift);
    for (const Run& run : runs) {
        table.u16(run.last);
    }
    table.u16(0);
    for (const Run& run : runs) {
        table.u16(run.first);
    }
    for (const Run& run : runs) {
        // The delta is added to the code point modulo 65536: for 33 on glyph 1 it is 0xFFE0, and
        // 33 + 0xFFE0 wraps to 1.
        table.u16((run.glyph - run.first) & 0xFFFF);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        // A range offset of 0 says that the delta alone gives the glyph, so no glyph array
        // follows.
        table.u16(0);
    }
    return table.take();
}

// Covers the whole of Unicode, including the code points format 4 already has, with 32-bit fields
// and no closing segment. The length is 16 header bytes plus 12 for each run.
std::string cmapFormat12(const std::map<uint32_t, uint16_t>& codePoints) {
    const std::vector<Run> runs = runsOf(codePoints, 0x110000);
    Writer table;
    table.u16(12).u16(0).u32(16 + static_cast<uint32_t>(runs.size()) * 12).u32(0);
    table.u32(static_cast<uint32_t>(runs.size()));
    for (const Run& run : runs) {
        table.u32(run.first).u32(run.last).u32(run.glyph);
    }
    return table.take();
}

}  // namespace

TrueTypeFontBuilder::TrueTypeFontBuilder(uint16_t unitsPerEm, int16_t ascender, int16_t descender, int16_t lineGap)
    : unitsPerEm(unitsPerEm), ascender(ascender), descender(descender), lineGap(lineGap) {
}

// Indices follow the order of the calls. The first glyph added becomes glyph 0, which a font shows
// for characters it does not map.
uint16_t TrueTypeFontBuilder::addGlyph(uint16_t advance, std::vector<Box> boxes) {
    glyphs.push_back({advance, std::move(boxes)});
    return static_cast<uint16_t>(glyphs.size() - 1);
}

void TrueTypeFontBuilder::map(uint32_t codePoint, uint16_t glyph) {
    codePoints[codePoint] = glyph;
}

// Both ends are included, and the whole range shares the one glyph; the index does not advance
// with the code point.
void TrueTypeFontBuilder::mapRange(uint32_t first, uint32_t last, uint16_t glyph) {
    for (uint32_t codePoint = first; codePoint <= last; ++codePoint) {
        map(codePoint, glyph);
    }
}

std::string TrueTypeFontBuilder::head() const {
    // The bounds start at 0, so the font's box includes the origin even when no glyph reaches it.
    int16_t xMin = 0;
    int16_t yMin = 0;
    int16_t xMax = 0;
    int16_t yMax = 0;
    for (const Glyph& glyph : glyphs) {
        for (const Box& box : glyph.boxes) {
            xMin = std::min(xMin, box.x1);
            yMin = std::min(yMin, box.y1);
            xMax = std::max(xMax, box.x2);
            yMax = std::max(yMax, box.y2);
        }
    }
    Writer table;
    // The third field, at byte 8, is the checksum adjustment. It stays 0 here because build can
    // work it out only from the finished file.
    table.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5);
    // Baseline at y 0, left side bearing at x 0; pixels per em are not rounded to integers.
    table.u16(0x0003).u16(unitsPerEm).zeros(16);
    table.i16(xMin).i16(yMin).i16(xMax).i16(yMax);
    // The 1 near the end selects 32-bit offsets in loca; it must change together with loca().
    table.u16(0).u16(8).i16(2).i16(1).i16(0);
    return table.take();
}

std::string TrueTypeFontBuilder::hhea() const {
    uint16_t widest = 0;
    for (const Glyph& glyph : glyphs) {
        widest = std::max(widest, glyph.advance);
    }
    Writer table;
    table.u32(0x00010000).i16(ascender).i16(descender).i16(lineGap).u16(widest);
    table.i16(0).i16(0).i16(static_cast<int16_t>(widest)).i16(1).i16(0).i16(0).zeros(8).i16(0);
    // One full metric for each glyph, matching what hmtx() writes.
    table.u16(static_cast<uint32_t>(glyphs.size()));
    return table.take();
}

// The limits are those of the largest single glyph, not totals; a box is one contour of four
// points.
std::string TrueTypeFontBuilder::maxp() const {
    size_t points = 0;
    size_t contours = 0;
    for (const Glyph& glyph : glyphs) {
        points = std::max(points, glyph.boxes.size() * 4);
        contours = std::max(contours, glyph.boxes.size());
    }
    Writer table;
    table.u32(0x00010000).u16(static_cast<uint32_t>(glyphs.size()));
    table.u16(static_cast<uint32_t>(points)).u16(static_cast<uint32_t>(contours)).u16(0).u16(0).u16(2);
    table.zeros(16);
    return table.take();
}

std::string TrueTypeFontBuilder::os2() const {
    // The fields have 16 bits, so code points beyond them are clamped: a font reaching 0x1F600
    // gives 0xFFFF as its last.
    const uint32_t first = codePoints.empty() ? 0 : std::min<uint32_t>(codePoints.begin()->first, 0xFFFF);
    const uint32_t last = codePoints.empty() ? 0 : std::min<uint32_t>(codePoints.rbegin()->first, 0xFFFF);
    Writer table;
    table.u16(4).i16(unitsPerEm / 2).u16(400).u16(5).u16(0);
    table.zeros(20).i16(0).zeros(10).zeros(16).raw("TEST");
    table.u16(0x0040).u16(first).u16(last);
    table.i16(ascender).i16(descender).i16(lineGap);
    // This descent is measured downwards as a positive number, so -200 becomes 200.
    table.u16(static_cast<uint32_t>(ascender)).u16(static_cast<uint32_t>(-descender));
    table.u32(1).u32(0);
    table.i16(unitsPerEm / 2).i16(ascender).u16(0).u16(32).u16(1);
    return table.take();
}

std::string TrueTypeFontBuilder::hmtx() const {
    Writer table;
    for (const Glyph& glyph : glyphs) {
        int16_t left = 0;
        if (!glyph.boxes.empty()) {
            // The side bearing is the leftmost edge of the boxes, equal to the xMin that glyf()
            // stores for the glyph.
            left = glyph.boxes.front().x1;
            for (const Box& box : glyph.boxes) {
                left = std::min(left, box.x1);
            }
        }
        table.u16(glyph.advance).i16(left);
    }
    return table.take();
}

std::string TrueTypeFontBuilder::cmap() const {
    const bool beyondBmp = !codePoints.empty() && codePoints.rbegin()->first > 0xFFFF;
    const std::string format4 = cmapFormat4(codePoints);
    const std::string format12 = beyondBmp ? cmapFormat12(codePoints) : std::string();
    const uint32_t tables = beyondBmp ? 2 : 1;
    // Subtables start after the 4-byte header and 8 bytes for each record: at 12 with one, at 20
    // with two. Format 12 is added when a code point lies above 0xFFFF.
    const uint32_t start = 4 + tables * 8;
    Writer table;
    table.u16(0).u16(tables);
    table.u16(3).u16(1).u32(start);
    if (beyondBmp) {
        table.u16(3).u16(10).u32(start + static_cast<uint32_t>(format4.size()));
    }
    table.raw(format4).raw(format12);
    return table.take();
}

// Appends one offset for each glyph and a final one for the end of the table. A glyph without
// boxes adds no bytes, so its offset equals the next one, which marks it as having no outline.
std::string TrueTypeFontBuilder::glyf(std::vector<uint32_t>& offsets) const {
    Writer table;
    for (const Glyph& glyph : glyphs) {
        offsets.push_back(static_cast<uint32_t>(table.size()));
        if (glyph.boxes.empty()) {
            continue;
        }
        Box bounds = glyph.boxes.front();
        for (const Box& box : glyph.boxes) {
            bounds = {std::min(bounds.x1, box.x1), std::min(bounds.y1, box.y1), std::max(bounds.x2, box.x2),
                      std::max(bounds.y2, box.y2)};
        }
        table.i16(static_cast<int16_t>(glyph.boxes.size()));
        table.i16(bounds.x1).i16(bounds.y1).i16(bounds.x2).i16(bounds.y2);
        for (size_t contour = 0; contour < glyph.boxes.size(); ++contour) {
            // The index of each contour's last point: 3, 7, 11 and so on.
            table.u16(static_cast<uint32_t>(contour * 4 + 3));
        }
        table.u16(0);
        // Every point on the curve, coordinates as 16-bit deltas; each box clockwise.
        std::vector<std::pair<int32_t, int32_t>> points;
        for (const Box& box : glyph.boxes) {
            points.insert(points.end(), {{box.x1, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}, {box.x2, box.y1}});
        }
        for (size_t i = 0; i < points.size(); ++i) {
            table.u8(0x01);
        }
        // The previous point carries over from box to box, since deltas run through the whole
        // glyph. The box from (100, 0) to (300, 800) gives x deltas 100, 0, 200, 0 and y deltas 0,
        // 800, 0, -800.
        int32_t previous = 0;
        for (const auto& point : points) {
            table.i16(point.first - previous);
            previous = point.first;
        }
        previous = 0;
        for (const auto& point : points) {
            table.i16(point.second - previous);
            previous = point.second;
        }
        table.padTo4();
    }
    offsets.push_back(static_cast<uint32_t>(table.size()));
    return table.take();
}

std::string TrueTypeFontBuilder::loca(const std::vector<uint32_t>& offsets) const {
    Writer table;
    for (const uint32_t offset : offsets) {
        table.u32(offset);
    }
    return table.take();
}

std::string TrueTypeFontBuilder::name() {
    const std::string family = "Vellmarsh Test";
    Writer table;
    // The text starts at byte 18, after a 6-byte header and a single 12-byte record. It is UTF-16,
    // hence the doubled length.
    table.u16(0).u16(1).u16(6 + 12);
    table.u16(3).u16(1).u16(0x409).u16(1).u16(static_cast<uint32_t>(family.size() * 2)).u16(0);
    for (const char letter : family) {
        table.u16(static_cast<uint8_t>(letter));
    }
    return table.take();
}

std::string TrueTypeFontBuilder::post() {
    Writer table;
    // Version 3 of this table carries no glyph names.
    table.u32(0x00030000).u32(0).i16(-100).i16(50).zeros(20);
    return table.take();
}

std::string TrueTypeFontBuilder::build() const {
    std::vector<uint32_t> offsets;
    const std::string glyphData = glyf(offsets);
    // Tags in ascending order, as the table directory requires.
    std::vector<std::pair<std::string, std::string>> tables = {
            {"OS/2", os2()},  {"cmap", cmap()},        {"glyf", glyphData}, {"head", head()}, {"hhea", hhea()},
            {"hmtx", hmtx()}, {"loca", loca(offsets)}, {"maxp", maxp()},    {"name", name()}, {"post", post()},
    };
    const auto count = static_cast<uint32_t>(tables.size());
    const SearchFields search = searchFields(count, 16);
    Writer font;
    font.u32(0x00010000).u16(count).u16(search.range).u16(search.selector).u16(search.shift);
    // Data begins after the 12-byte header and the directory, at 172 for ten tables. The directory
    // stores the unpadded length while the offset moves on by the padded one: head has 54 bytes
    // and takes up 56.
    uint32_t offset = 12 + count * 16;
    for (const auto& [tag, data] : tables) {
        font.raw(tag).u32(checksum(data)).u32(offset).u32(static_cast<uint32_t>(data.size()));
        offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
    }
    size_t headOffset = 0;
    for (const auto& [tag, data] : tables) {
        if (tag == "head") {
            headOffset = font.size();
        }
        font.raw(data);
        font.padTo4();
    }
    std::string bytes = font.take();
    // Computed while the adjustment field is still 0, so that the finished file sums to
    // 0xB1B0AFBA.
    const uint32_t adjustment = 0xB1B0AFBA - checksum(bytes);
    for (size_t k = 0; k < 4; ++k) {
        bytes[headOffset + 8 + k] = static_cast<char>(adjustment >> (24 - 8 * k) & 0xFF);
    }
    return bytes;
}

// The ascender and descender add up to the em of 1000, and the block glyph fills that square
// exactly. The code point 0x1F600 makes the font carry both cmap formats.
std::string makeTestFont() {
    TrueTypeFontBuilder builder(1000, 800, -200, 0);
    builder.addGlyph(500, {});
    const uint16_t block = builder.addGlyph(1000, {{0, -200, 1000, 800}});
    const uint16_t blank = builder.addGlyph(500, {});
    const uint16_t bar = builder.addGlyph(400, {{100, 0, 300, 800}});
    const uint16_t small = builder.addGlyph(600, {{0, 0, 500, 500}});
    builder.mapRange(33, 126, block);
    builder.mapRange(160, 255, block);
    builder.map(32, blank);
    builder.map(0xFFFD, bar);
    builder.map(0x2588, bar);
    builder.map(0x1F600, small);
    return builder.build();
}

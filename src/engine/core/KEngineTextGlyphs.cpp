/*
 * Holds one process-wide record of text settings and builds the sorted glyph list inside it. Both
 * ways of making a list begin with startList and end in install, which sorts the code points,
 * counts their blocks and replaces the stored list; the getters just read the record. Restoring
 * the defaults swaps in a fresh record, so the list goes too.
 */
#include <algorithm>
#include <bitset>
#include <memory>
#include <vector>

#include "engine/core/KEngineText.h"

namespace {

constexpr size_t kMaxGlyphs = 2048;
constexpr uint32_t kGlyphsReplacementCharacter = 0xFFFD;
constexpr uint32_t kGlyphsByteOrderMark = 0xFEFF;
constexpr uint32_t kGlyphsLastCodePoint = 0x10FFFF;

struct GlyphList {
    bool set = false;
    std::vector<uint32_t> codePoints;
    int32_t encoding = KEngineText::kEncoding8Bit;
    int32_t blockCount = 0;
};

struct TextSettings {
    int32_t bitmapFontEncoding = KEngineText::kEncoding8Bit;
    bool extendedGlyphs = false;
    GlyphList glyphList;
};

TextSettings& settings() {
    static TextSettings state;
    return state;
}

int32_t countBlocks(const std::vector<uint32_t>& sorted) {
    int32_t blocks = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        // A block is 2048 code points (value >> 11). Only neighbours are compared, so the input
        // must be sorted: 32 to 127 lie in block 0 and U+FFFD in block 31, which gives 2.
        if (i == 0 || sorted[i] >> 11 != sorted[i - 1] >> 11) {
            ++blocks;
        }
    }
    return blocks;
}

// Starts a list with U+FFFD and the code points first to last.
std::vector<uint32_t> startList(uint32_t first, uint32_t last) {
    std::vector<uint32_t> list;
    list.reserve(kMaxGlyphs);
    list.push_back(kGlyphsReplacementCharacter);
    for (uint32_t codePoint = first; codePoint <= last; ++codePoint) {
        list.push_back(codePoint);
    }
    return list;
}

void install(std::vector<uint32_t> list, int32_t encoding) {
    std::sort(list.begin(), list.end());
    GlyphList& glyphList = settings().glyphList;
    glyphList.blockCount = countBlocks(list);
    glyphList.codePoints = std::move(list);
    glyphList.encoding = encoding;
    glyphList.set = true;
}

}  // namespace

void KEngineText::setBitmapFontEncoding(int32_t encoding) {
    settings().bitmapFontEncoding = encoding;
    // Any call sets this, even one that passes the 8-bit default; restoreTextDefaults clears it.
    settings().extendedGlyphs = true;
}

int32_t KEngineText::getBitmapFontEncoding() {
    return settings().bitmapFontEncoding;
}

bool KEngineText::hasExtendedGlyphs() {
    return settings().extendedGlyphs;
}

// Returns false when a new code point found no room. U+FFFD and 32 to 127 take 97 of the 2048
// places, leaving 1951 for the strings; null strings are skipped.
bool KEngineText::setGlyphList(int32_t count, const void* const* strings, int32_t encoding) {
    // One bit per code point up to U+10FFFF.
    const auto listed = std::make_unique<std::bitset<kGlyphsLastCodePoint + 1>>();
    std::vector<uint32_t> list = startList(32, 127);
    for (uint32_t codePoint = 32; codePoint <= 127; ++codePoint) {
        listed->set(codePoint);
    }
    bool complete = true;
    for (int32_t i = 0; strings != nullptr && i < count; ++i) {
        if (strings[i] == nullptr) {
            continue;
        }
        int32_t position = 0;
        for (uint32_t codePoint = decodeChar(encoding, strings[i], position, true); codePoint != 0;
             codePoint = decodeChar(encoding, strings[i], position, true)) {
            // The range check must come before test(), which throws for a position outside the
            // bitset. U+FFFD needs its own check because startList adds it without a bit in
            // listed.
            if (codePoint < 32 || codePoint > kGlyphsLastCodePoint || codePoint == kGlyphsByteOrderMark ||
                codePoint == kGlyphsReplacementCharacter || listed->test(codePoint)) {
                continue;
            }
            if (list.size() >= kMaxGlyphs) {
                complete = false;
                continue;
            }
            list.push_back(codePoint);
            listed->set(codePoint);
        }
    }
    install(std::move(list), encoding);
    return complete;
}

void KEngineText::setDefaultGlyphList() {
    install(startList(32, 255), kEncoding8Bit);
}

bool KEngineText::hasGlyphList() {
    return settings().glyphList.set;
}

// The span points into the stored vector, so installing another list or restoring the defaults
// invalidates it.
std::span<const uint32_t> KEngineText::getGlyphList() {
    return settings().glyphList.codePoints;
}

int32_t KEngineText::getGlyphListEncoding() {
    return settings().glyphList.encoding;
}

int32_t KEngineText::getGlyphListBlockCount() {
    return settings().glyphList.blockCount;
}

void KEngineText::restoreTextDefaults() {
    settings() = TextSettings();
}

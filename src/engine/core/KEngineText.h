#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/KTextFace.h"

// Engine text: zero-terminated strings in one of six encodings, chosen per call.
//   0 8-bit (one byte per code point), 1 UTF-8, 2 UTF-16 in machine order, 3 UTF-16LE,
//   4 UTF-16BE, 5 UTF-32 in machine order.
// Positions and counts are in units of the encoding: bytes for 0 and 1, 16-bit units for 2 to 4,
// 32-bit units for 5. Encodings outside 0-5 decode nothing, encode nothing and count 0.
class KEngineText {
public:
    static constexpr int32_t kEncoding8Bit = 0;
    static constexpr int32_t kEncodingUtf8 = 1;
    static constexpr int32_t kEncodingUtf16 = 2;
    static constexpr int32_t kEncodingUtf16LE = 3;
    static constexpr int32_t kEncodingUtf16BE = 4;
    static constexpr int32_t kEncodingUtf32 = 5;

    // The encoding a byte-order mark at the start announces (the mark is not skipped), 8-bit when
    // there is none. A mark counts only when at least one byte follows it. False for no data.
    static bool detectEncoding(const void* data, int32_t length, int32_t& encoding);

    // The code point at the position, moving the position past it (forward) or onto its start
    // (backward). 0 at the terminator, and when a UTF-8 sequence is cut by the terminator. Never
    // reads past the terminator or before the start: a backward step from position 0 gives 0 and
    // leaves the position alone.
    static uint32_t decodeChar(int32_t encoding, const void* text, int32_t& position, bool forward);
    // The same over data of length units that need not be terminated: never reads at or past
    // the length. A sequence cut off by the end gives 0 and moves the position to the end.
    static uint32_t decodeChar(int32_t encoding, const void* text, int32_t length, int32_t& position, bool forward);

    // Writes the code point's units at count and advances count; "?" stands for a code point the
    // encoding cannot hold. The buffer must have room for 4 bytes (UTF-8), 2 units (UTF-16) or
    // 1 unit; no terminator is written.
    static void encodeChar(int32_t encoding, void* buffer, int32_t& count, uint32_t codePoint);
    // The same into a buffer of capacity units: false, and nothing written, when it has no room.
    static bool encodeChar(int32_t encoding, void* buffer, int32_t capacity, int32_t& count, uint32_t codePoint);

    // The number of code points before the terminator.
    static int32_t countChars(int32_t encoding, const void* text);

    // Strings as encodings 0 (narrow), 2 (UTF-16) and 5 (UTF-32); a view ends at its size or at
    // a zero unit, whichever comes first.
    static uint32_t decodeChar(std::string_view text, int32_t& position, bool forward);
    static uint32_t decodeChar(std::u16string_view text, int32_t& position, bool forward);
    static uint32_t decodeChar(std::u32string_view text, int32_t& position, bool forward);
    static void encodeChar(std::string& text, uint32_t codePoint);
    static void encodeChar(std::u16string& text, uint32_t codePoint);
    static void encodeChar(std::u32string& text, uint32_t codePoint);
    static int32_t countChars(std::string_view text);
    static int32_t countChars(std::u16string_view text);
    static int32_t countChars(std::u32string_view text);

    // What layoutMultiline does with the lines.
    enum LayoutOperation : int32_t {
        layoutMeasure = 0,       // the bottom of the text
        layoutDraw = 1,          // KTextFace::drawString per line
        layoutDrawInBox = 2,     // KTextFace::drawStringInRect per visible line, with the cursor
        layoutCharPosition = 3,  // the box of the character at index
        layoutCharAtPoint = 4,   // the character at (pointX, pointY) into index
        layoutWidest = 5,        // the widest line
    };

    // The arguments and results of one layout. x1 and x2 are the box's left and right edges, y1 the
    // first line's top, y2 the bottom of the box (layoutDrawInBox). Scroll offsets move every line
    // for operations 2 to 4.
    struct MultilineLayout {
        KTextFace* face = nullptr;
        int32_t encoding = 0;
        const void* text = nullptr;
        float x1 = 0;
        float y1 = 0;
        float x2 = 0;
        float y2 = 0;
        int32_t style = 0;
        int32_t scrollX = 0;
        int32_t scrollY = 0;
        float spacing = 0;
        float lineHeight = 0;
        float lineSpacing = 0;
        int32_t operation = layoutMeasure;
        // In: the cursor (2) or the character (3). Out: the character at the point (4), -1 for none.
        int32_t index = -1;
        KTextCursorCallback callback = nullptr;
        void* userData = nullptr;
        // Operation 4: x absolute, y relative to y1.
        float pointX = 0;
        float pointY = 0;
        // Operation 3: x absolute, y relative to y1; set when found.
        float outX1 = 0;
        float outY1 = 0;
        float outX2 = 0;
        float outY2 = 0;
        bool found = false;
    };

    // Splits the text into paragraphs at line feeds and each paragraph into lines that fit between
    // x1 and x2, aligns them by style and hands each line to the face as UTF-32 text. Characters
    // below 32 and U+FEFF are left out but count in character indexes; a paragraph keeps its first
    // 4094 characters. Returns the bottom of the text (y1 + lines x (line height + line spacing) -
    // line spacing), or the widest line for layoutWidest, 0 for layoutCharAtPoint. Every line takes
    // at least one character, so the layout ends whatever the widths. Re-entrant: a cursor
    // callback may lay out text again.
    static float layoutMultiline(MultilineLayout& layout);

    // The encoding of every bitmap font (KText) from now on; also lets bitmap fonts use the page
    // and offsets of their glyph records, for good.
    static void setBitmapFontEncoding(int32_t encoding);
    static int32_t getBitmapFontEncoding();
    static bool hasExtendedGlyphs();

    // The characters every TrueType face renders: U+FFFD and 32-127, then the code points of the
    // strings (each zero-terminated, in the encoding; null strings are skipped) that are not below
    // 32, above U+10FFFF, U+FEFF or already listed, up to 2048 in all, kept sorted. False when some
    // were left out because the list was full. The encoding becomes every TrueType face's. Faces
    // that rendered already keep their glyphs until they render again.
    static bool setGlyphList(int32_t count, const void* const* strings, int32_t encoding);
    // The list of every TrueType face when none was set: U+FFFD and 32-255, 8-bit encoding.
    static void setDefaultGlyphList();
    static bool hasGlyphList();
    // Empty until a list was set.
    static std::span<const uint32_t> getGlyphList();
    static int32_t getGlyphListEncoding();
    // The number of distinct code point >> 11 values in the list.
    static int32_t getGlyphListBlockCount();

    // Back to the state at start: no glyph list, bitmap-font encoding 0 without extended glyphs.
    // Only scopes that restore test state use it.
    static void restoreTextDefaults();
};

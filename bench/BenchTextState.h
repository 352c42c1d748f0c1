#pragma once

#include <string>

#include "engine/core/KEngineText.h"
#include "engine/core/text/GlyphBatch.h"

// The engine's text state as the application sets it at start, for the benchmarks that draw
// text: bitmap fonts read UTF-16 and TrueType faces are given the printable characters
// U+0020-U+007E as their glyph list. Its end releases the shared glyph batch and restores the
// defaults, so it goes before the recording back end that made the batch.
class BenchTextState {
public:
    BenchTextState() {
        KEngineText::setBitmapFontEncoding(KEngineText::kEncodingUtf16);
        std::u16string glyphs;
        for (char16_t c = 0x20; c <= 0x7E; ++c) {
            glyphs += c;
        }
        const void* const strings[] = {glyphs.c_str()};
        KEngineText::setGlyphList(1, strings, KEngineText::kEncodingUtf16);
    }
    ~BenchTextState() {
        GlyphBatch::release();
        KEngineText::restoreTextDefaults();
    }
    BenchTextState(const BenchTextState&) = delete;
    BenchTextState& operator=(const BenchTextState&) = delete;
};

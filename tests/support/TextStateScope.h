#pragma once

// Starts a test with the engine's text state as at start (no glyph list, bitmap-font encoding 0
// without extended glyphs, no shared glyph batch) and leaves it so at its end.
class TextStateScope {
public:
    TextStateScope();
    ~TextStateScope();
    TextStateScope(const TextStateScope&) = delete;
    TextStateScope& operator=(const TextStateScope&) = delete;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/Color.h"
#include "framework/ui/graphics/Rect.h"

namespace Lark {

class Graphics;

// A font as the game measures and draws with it: line metrics in whole pixels, widths of texts
// and characters, and drawing at a baseline. This base measures everything as 0 and draws
// nothing; ImageFont is the font that does both.
class Font {
public:
    Font() = default;
    // The four metrics.
    Font(const Font& other) = default;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    // From the top of a glyph box down to the baseline.
    virtual int32_t GetAscent() { return ascent; }
    virtual int32_t GetAscentPadding() { return ascentPadding; }
    virtual int32_t GetDescent() { return height - ascent; }
    virtual int32_t GetHeight() { return height; }
    virtual int32_t GetLineSpacingOffset() { return lineSpacingOffset; }
    // From one line's top to the next's.
    virtual int32_t GetLineSpacing() { return height + lineSpacingOffset; }
    virtual int32_t StringWidth(const std::u16string& /*text*/) { return 0; }
    virtual int32_t CharWidth(char16_t character) { return StringWidth(std::u16string(1, character)); }
    // The advance of the character after the previous one (0 for none).
    virtual int32_t CharWidthKern(char16_t character, char16_t /*previous*/) { return CharWidth(character); }
    // x is the left edge, y the baseline.
    virtual void DrawString(Graphics* /*g*/, int32_t /*x*/, int32_t /*y*/, const std::u16string& /*text*/,
                            const Color& /*color*/, const Rect& /*clip*/) {}
    virtual void DrawStringF(Graphics* /*g*/, float /*x*/, float /*y*/, const std::u16string& /*text*/,
                             const Color& /*color*/, const Rect& /*clip*/) {}
    // A copy made by the copy constructor of the font's own class.
    virtual std::unique_ptr<Font> Duplicate() = 0;

protected:
    int32_t ascent = 0;
    int32_t ascentPadding = 0;
    int32_t height = 0;
    int32_t lineSpacingOffset = 0;
};

}  // namespace Lark

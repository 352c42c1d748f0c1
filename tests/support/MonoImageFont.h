#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "support/RecordingGraphic.h"
#include "support/TempFolder.h"

namespace Lark {
class ImageFont;
class LarkAppBase;
}  // namespace Lark

// A real image font, written as a descriptor and a glyph sheet into a folder of its own, whose
// printable ASCII characters (blank to '~') are all kAdvance pixels wide and kHeight high with
// the baseline kAscent below the top; no spacing, no kerning, line spacing kHeight. The glyphs it
// draws are read back from the recording back end's calls on its sheet, so a test sees which
// character landed where in which colour. Characters outside that range have no glyph and no
// width. Needs the recording renderer (RecordingApp, AppEnvironment); while it lives, recording
// pictures loaded from memory take the size of their file.
class MonoImageFont {
public:
    static constexpr int32_t kAdvance = 10;
    static constexpr int32_t kHeight = 20;
    static constexpr int32_t kAscent = 16;

    struct Glyph {
        char16_t character;
        // The pen position: left edge and baseline, in target pixels.
        float x;
        float baseline;
        Lark::Color color;
    };

    explicit MonoImageFont(Lark::LarkAppBase* application);
    ~MonoImageFont();
    MonoImageFont(const MonoImageFont&) = delete;
    MonoImageFont& operator=(const MonoImageFont&) = delete;

    // Writes the descriptor at the path inside the folder and its glyph sheet beside it, for an
    // application that opens its fonts by name; returns the descriptor's full path.
    static std::string writeFiles(const TempFolder& into, const std::string& descriptorPath);
    // The glyphs the font, opened from such files, has drawn since the last call, in order;
    // forgets them. None before the font first drew.
    static std::vector<Glyph> drawnBy(const Lark::ImageFont& anyFont);

    Lark::ImageFont* get() const { return font.get(); }
    // The glyphs drawn since the last call, in order; forgets them.
    std::vector<Glyph> drawn();
    // Only the characters of drawn().
    std::u16string drawnText();
    // The characters of drawn() as one text per baseline, in drawing order.
    std::vector<std::u16string> drawnLines();

private:
    // The font measures its glyph sheet when it first draws.
    RecordingGraphic::RealSizes realSizes;
    TempFolder folder;
    std::unique_ptr<Lark::ImageFont> font;
};

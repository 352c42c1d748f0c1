#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "support/RecordingGraphic.h"

namespace Lark {
class FontData;
class FontLayer;
}  // namespace Lark

// The glyph sheet of the hand-written descriptors: 64 x 16 pixels, four blocks of 16 x 16 whose
// pixels are kSheetColors[block] (pixel words, red in the low byte), opaque.
inline constexpr int32_t kSheetWidth = 64;
inline constexpr int32_t kSheetHeight = 16;
inline constexpr uint32_t kSheetColors[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};

// The text as a UTF-16 little-endian file after its byte-order mark.
std::string Utf16File(const std::u16string& text);

// The image fonts rendered by make_fonts at build time.
std::string GeneratedFont(const std::string& name);

// What the image-font tests stand on: the font test base with the sheet "blocks.png" in the
// folder, pictures of the sizes of their files, and the message boxes the application was asked
// to show.
class ImageFontTestBase : public FontTestBase {
protected:
    ImageFontTestBase();

    // Writes the descriptor text (8-bit characters) as "font.txt"; returns its path.
    std::string Descriptor(const std::string& text);
    // The messages of the boxes shown since the last call: the part after the report's header,
    // without the line and the command.
    std::vector<std::string> Messages();

    static Lark::FontLayer& Layer(Lark::FontData& data, const std::u16string& name);

private:
    RecordingGraphic::RealSizes realSizes;
};

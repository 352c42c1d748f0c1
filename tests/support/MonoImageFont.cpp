/*
 * Builds a fixed-width test font from generated files and works back from recorded draw calls to
 * the text drawn. Glyph i sits at x = i * kAdvance on the sheet, in the descriptor's map and in
 * the reading code alike, so the two must change together. Reading uses up the recording: after a
 * drawing, only the first call to drawn, drawnText or drawnLines sees its glyphs.
 */
#include "support/MonoImageFont.h"

#include <cmath>

#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/LarkImage.h"
#include "support/PngFixture.h"
#include "support/RecordingGraphic.h"

namespace {

constexpr char16_t kFirst = u' ';
constexpr char16_t kLast = u'~';
// Both ends count: 126 - 32 + 1 = 95 characters.
constexpr int32_t kCount = kLast - kFirst + 1;

std::string Descriptor(const std::string& sheet) {
    std::string chars;
    std::string map;
    std::string widths;
    for (int32_t i = 0; i < kCount; ++i) {
        const std::string separator = i == 0 ? "" : ", ";
        const char c = static_cast<char>(kFirst + i);
        // Inside apostrophes a backslash takes the next character as it is; the apostrophe
        // itself goes in double quotes.
        chars += separator + (c == '\'' ? std::string("\"'\"") : "'\\" + std::string(1, c) + "'");
        // 'A' has i = 65 - 32 = 33, so its rectangle is (330, 0, 10, 20).
        map += separator + "(" + std::to_string(i * MonoImageFont::kAdvance) + ", 0, " +
               std::to_string(MonoImageFont::kAdvance) + ", " + std::to_string(MonoImageFont::kHeight) + ")";
        widths += separator + std::to_string(MonoImageFont::kAdvance);
    }
    return "SetDefaultPointSize 10;\n"
           "CreateLayer Main; LayerSetImage Main '" +
           sheet + "';\nLayerSetAscent Main " + std::to_string(MonoImageFont::kAscent) + ";\nDefine Chars (" + chars +
           ");\nLayerSetImageMap Main Chars (" + map + ");\nLayerSetCharWidths Main Chars (" + widths + ");\n";
}

std::string Sheet() {
    PngFixture png;
    png.width = kCount * MonoImageFont::kAdvance;
    png.height = MonoImageFont::kHeight;
    // Glyphs are told apart by their place on the sheet, so they need no shapes and every sample
    // can be 0xFF.
    png.samples.assign(static_cast<size_t>(png.width) * png.height * 4, 0xFF);
    const std::vector<uint8_t> bytes = png.encode();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

MonoImageFont::MonoImageFont(Lark::LarkAppBase* application) {
    // The sheet is written first because the descriptor holds its path.
    const std::string sheet = folder.write("mono.png", Sheet());
    font = std::make_unique<Lark::ImageFont>(application, folder.write("mono.txt", Descriptor(sheet)));
}

// Defaulted here, where ImageFont is a complete type, as unique_ptr needs to delete it.
MonoImageFont::~MonoImageFont() = default;

std::string MonoImageFont::writeFiles(const TempFolder& into, const std::string& descriptorPath) {
    const std::string sheet = into.write(descriptorPath + ".png", Sheet());
    return into.write(descriptorPath, Descriptor(sheet));
}

std::vector<MonoImageFont::Glyph> MonoImageFont::drawn() {
    return drawnBy(*font);
}

std::vector<MonoImageFont::Glyph> MonoImageFont::drawnBy(const Lark::ImageFont& anyFont) {
    std::vector<Glyph> glyphs;
    if (anyFont.GetActiveLayers().empty() || anyFont.GetActiveLayers().front()->GetImage() == nullptr) {
        return glyphs;
    }
    // The cast holds only when the recording renderer made the picture; with another back end it
    // would be undefined behaviour.
    auto& sheet = static_cast<RecordingGraphic&>(*anyFont.GetActiveLayers().front()->GetImage()->GetGraphic());
    Lark::Color tint;
    const auto component = [](double unit) {
        return static_cast<int32_t>(std::lround(unit * 255));
    };
    for (const RecordedCall& call : sheet.calls.calls()) {
        if (call.name == "setTint") {
            // A tint applies to the quads that follow it, so the latest one is carried along. A
            // component of 0.5 becomes lround(127.5) = 128.
            tint = Lark::Color(component(call.number(0)), component(call.number(1)), component(call.number(2)),
                               component(call.number(3)));
        } else if (call.name == "drawToQuad") {
            // Number 0 is the left edge on the sheet, 8 and 9 the left and top on the target. A
            // sheet x of 330 gives index 33, 'A', and a top of 100 gives the baseline 116.
            const auto index = static_cast<int32_t>(call.number(0)) / kAdvance;
            glyphs.push_back(Glyph{static_cast<char16_t>(kFirst + index), static_cast<float>(call.number(8)),
                                   static_cast<float>(call.number(9)) + kAscent, tint});
        }
    }
    sheet.calls.clear();
    return glyphs;
}

std::u16string MonoImageFont::drawnText() {
    std::u16string text;
    for (const Glyph& glyph : drawn()) {
        text += glyph.character;
    }
    return text;
}

std::vector<std::u16string> MonoImageFont::drawnLines() {
    std::vector<std::u16string> lines;
    float baseline = 0;
    for (const Glyph& glyph : drawn()) {
        // Compares with the previous glyph's baseline only, so going back to an earlier baseline
        // opens a new text. The empty check covers a first glyph whose baseline is 0.
        if (lines.empty() || glyph.baseline != baseline) {
            lines.emplace_back();
            baseline = glyph.baseline;
        }
        lines.back() += glyph.character;
    }
    return lines;
}

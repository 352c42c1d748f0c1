// The game's image fonts, and what is drawn where one of them cannot be read.

#include <memory>
#include <string>

#include "framework/core/LarkLog.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/ImageFont.h"
#include "game/app/CGameApp.h"

namespace Lark {

namespace {

constexpr const char* kFontFiles[CGameApp::FontCount] = {
        "fonts/simplefont.txt",   "fonts/hint_font.txt",   "fonts/digits_font.txt", "fonts/hudfont.txt",
        "fonts/mainmenufont.txt", "fonts/dialog_font.txt", "fonts/letterFont.txt",  "fonts/hud_headerFont.txt",
};
// Plain faces of about the HUD's size, tried in this order for a font that cannot be read.
constexpr CGameApp::FontSlot kFallbackFonts[] = {CGameApp::SimpleFont, CGameApp::DialogFont, CGameApp::HintFont};

// A descriptor cut short or emptied may read without a failure and still make no layer to draw.
bool Loaded(const ImageFont* font) {
    return font != nullptr && font->GetFontData().IsInitialized() && !font->GetFontData().GetLayers().empty();
}

std::string WhyNotLoaded(const ImageFont& font) {
    const std::string& failure = font.GetFontData().GetFailure();
    return failure.empty() ? "it makes no layer of glyphs" : failure;
}

}  // namespace

ImageFont* CGameApp::GetFont(FontSlot slot) {
    std::unique_ptr<ImageFont>& font = fonts[static_cast<size_t>(slot)];
    if (font != nullptr || !fontsDue) {
        return font.get();
    }
    // Read without message boxes: the game falls back, and says so in the line below.
    font = std::make_unique<ImageFont>(nullptr, kFontFiles[slot]);
    if (Loaded(font.get())) {
        return font.get();
    }
    // The broken font holds the slot while the fallbacks load, so that one which fails as well
    // finds it taken and does not come back to it.
    const std::string failure = WhyNotLoaded(*font);
    ImageFont* const fallback = FallbackFont(slot);
    if (fallback == nullptr) {
        LogMessage("Font %s cannot be read (%s); no other font loads, so its texts are not drawn", kFontFiles[slot],
                   failure.c_str());
        return font.get();
    }
    // The fallback may be a copy itself: the file named is the one whose glyphs are drawn.
    LogMessage("Font %s cannot be read (%s); its texts are drawn in %s instead", kFontFiles[slot], failure.c_str(),
               fallback->GetFontData().GetDescriptorPath().c_str());
    font = std::make_unique<ImageFont>(*fallback);
    return font.get();
}

ImageFont* CGameApp::FallbackFont(FontSlot broken) {
    for (const FontSlot candidate : kFallbackFonts) {
        if (candidate == broken) {
            continue;
        }
        ImageFont* const font = GetFont(candidate);
        if (Loaded(font)) {
            return font;
        }
    }
    return nullptr;
}

}  // namespace Lark

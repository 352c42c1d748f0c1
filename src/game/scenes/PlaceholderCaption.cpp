/*
 * Centres a dark band in the area, as tall as its lines need, and writes each line centred across
 * it.
 */
#include "game/scenes/PlaceholderCaption.h"

#include <algorithm>

#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"

namespace Lark {

namespace {

constexpr int32_t kBandMargin = 12;
constexpr int32_t kBandAlpha = 160;

}  // namespace

void DrawPlaceholderCaption(Graphics* g, const Rect& area, const std::vector<std::string>& lines) {
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::SimpleFont) : nullptr;
    if (g == nullptr || font == nullptr || lines.empty()) {
        return;
    }
    // At least 1, so that the lines still move down when the font reports no spacing.
    const int32_t lineHeight = std::max(font->GetLineSpacing(), 1);
    const int32_t bandHeight = lineHeight * static_cast<int32_t>(lines.size()) + 2 * kBandMargin;
    // Two lines with a spacing of 20 need 2 * 20 + 2 * 12 = 64 pixels, so in an area 768 high from
    // y 0 the band starts at 352.
    const int32_t bandY = area.y + (area.height - bandHeight) / 2;
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetColor(Color(0, 0, 0, kBandAlpha));
    g->FillRect(area.x, bandY, area.width, bandHeight);
    g->SetColor(Color(255, 255, 255));
    // Text is placed by its baseline, so the ascent is added to keep the letters' tops below the
    // margin.
    int32_t baseline = bandY + kBandMargin + font->GetAscent();
    for (const std::string& line : lines) {
        // Paths and class names are ASCII; anything else is shown byte for byte.
        const std::u16string text = WidenString(line);
        font->DrawStringG(g, area.x + (area.width - font->StringWidth(text)) / 2, baseline, text);
        baseline += lineHeight;
    }
}

}  // namespace Lark

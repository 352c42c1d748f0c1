/*
 * Collects the pieces of a hover panel line by line, then measures and draws them centred in a
 * frame. Each piece stores its width when added, so measuring and drawing agree without asking the
 * font again. GetTooltipPosition is separate: a caller passes it the layout's width and a size,
 * then draws at the returned point with the same size.
 */
#include "game/world/CTooltipLayout.h"

#include <algorithm>

#include "framework/core/Color.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/text/NumberTemplate.h"
#include "game/app/widgets/GameHudDrawing.h"
#include "game/app/widgets/GameInfoPanel.h"

namespace {

// The frame's margin around the widest line, the first baseline below the top and the line step.
constexpr int32_t kFrameMargin = 20;
constexpr int32_t kFirstBaseline = 18;
constexpr int32_t kTooltipLayoutLineStep = 18;
// Icons sit with their centre this far above the baseline.
constexpr int32_t kTooltipLayoutIconRaise = 6;

// Panels stay clear of these screen edges.
constexpr float kLeftEdge = 5;
constexpr float kTooltipLayoutRightEdge = 1000;
constexpr float kRightMargin = 15;
// The panel's left edge lies this far left of its centred place.
constexpr float kAnchorShift = 15;
constexpr float kTopEdge = 10;
// Without a marker the panel stands this far above the scene object.
constexpr float kAboveObject = 100;

}  // namespace

// Starts with one empty line because the adding methods write to lines.back(), which needs a line
// to exist.
CTooltipLayout::CTooltipLayout(Lark::ImageFont* font) : font(font), lines(1) {
}

void CTooltipLayout::NewLine() {
    lines.emplace_back();
}

void CTooltipLayout::AddText(const std::u16string& text) {
    lines.back().push_back({text, nullptr, font != nullptr ? font->StringWidth(text) : 0});
}

void CTooltipLayout::AddNumber(int32_t value) {
    AddText(Lark::FillNumberTemplate(u"%i", {value}));
}

void CTooltipLayout::AddIcon(Lark::LarkImage* icon) {
    if (icon != nullptr) {
        lines.back().push_back({{}, icon, icon->GetWidth()});
    }
}

void CTooltipLayout::AddGap(int32_t pixels) {
    lines.back().push_back({{}, nullptr, pixels});
}

int32_t CTooltipLayout::LineWidth(size_t line) const {
    if (line >= lines.size()) {
        return 0;
    }
    // Summed in 64 bits and clamped at the end, so that very wide pieces cannot overflow.
    int64_t width = 0;
    for (const Piece& piece : lines[line]) {
        width += piece.width;
    }
    return Lark::ClampToInt(width);
}

int32_t CTooltipLayout::Width() const {
    int32_t widest = 0;
    for (size_t line = 0; line < lines.size(); ++line) {
        widest = std::max(widest, LineWidth(line));
    }
    return widest;
}

size_t CTooltipLayout::LineCount() const {
    return lines.size();
}

// Centring uses the width the frame was really drawn with, not the one asked for. With x 50, a
// drawn width of 120 and a line of 60, the pen starts at 50 + 60 - 30 = 80.
int32_t CTooltipLayout::Draw(Lark::Graphics* g, float x, float y, int32_t size) const {
    const int32_t drawn = Lark::DrawInfoPanel(g, size, x, y, Lark::ClampToInt(int64_t{Width()} + kFrameMargin));
    const int32_t left = Lark::TruncateToInt(x);
    const int32_t top = Lark::TruncateToInt(y);
    for (size_t line = 0; line < lines.size(); ++line) {
        const int32_t baseline =
                Lark::ClampToInt(int64_t{top} + kFirstBaseline + kTooltipLayoutLineStep * static_cast<int64_t>(line));
        int64_t pen = int64_t{left} + drawn / 2 - LineWidth(line) / 2;
        for (const Piece& piece : lines[line]) {
            if (piece.icon != nullptr) {
                g->DrawImage(
                        piece.icon, Lark::ClampToInt(pen),
                        Lark::ClampToInt(int64_t{baseline} - kTooltipLayoutIconRaise - piece.icon->GetHeight() / 2));
            } else if (!piece.text.empty() && font != nullptr) {
                font->DrawStringG(g, Lark::ClampToInt(pen), baseline, piece.text);
            }
            // Advances for gaps too, which draw nothing and exist only for this step.
            pen += piece.width;
        }
    }
    return drawn;
}

int32_t CTooltipLayout::DrawFaded(Lark::Graphics* g, float x, float y, int32_t size, float alpha) const {
    g->PushState();
    // Without the tint the colour's alpha would not reach the images, and the frame and icons
    // would not fade with the text. An alpha of 0.5 becomes 127.
    g->SetTintImages(true);
    g->SetColor(Lark::Color(255, 255, 255, Lark::TruncateToInt(alpha * 255)));
    const int32_t drawn = Draw(g, x, y, size);
    g->PopState();
    return drawn;
}

CFloatPoint GetTooltipPosition(float markerX, float markerY, float objectX, float objectY, int32_t w, int32_t size,
                               TooltipEdges edges) {
    const int32_t h = Lark::GetInfoPanelHeight(size);
    const float halfWidth = static_cast<float>(w / 2);
    const float halfHeight = static_cast<float>(h / 2);
    // One coordinate other than 0 is enough to count as a marker; only (0, 0) falls back to the
    // object's position.
    const bool marked = markerX != 0 || markerY != 0;
    // A marker at (400, 300) with content width 100 and panel height 80 gives (335, 260). Without
    // a marker the height plays no part and y is simply 100 above the object.
    CFloatPoint at = marked ? CFloatPoint{markerX - halfWidth - kAnchorShift, markerY - halfHeight}
                            : CFloatPoint{objectX - halfWidth - kAnchorShift, objectY - kAboveObject};
    if (edges == TooltipEdges::Building && at.x < kLeftEdge) {
        at.x = kLeftEdge;
    }
    // A panel of width 200 at x 850 would reach 1050, so it moves to 1000 - 200 - 15 = 785. This
    // comes after the left clamp and so wins when a panel is too wide for both.
    if (at.x + static_cast<float>(w) > kTooltipLayoutRightEdge) {
        at.x = kTooltipLayoutRightEdge - static_cast<float>(w) - kRightMargin;
    }
    if (edges == TooltipEdges::Building) {
        // For a building with half height 40 and y 20, the test value is -20, so y becomes 50. A
        // producer at the same y stays there, since only a y below 10 is raised.
        if (at.y - halfHeight < kTopEdge) {
            at.y = halfHeight + kTopEdge;
        }
    } else if (at.y < kTopEdge) {
        at.y = kTopEdge;
    }
    return at;
}

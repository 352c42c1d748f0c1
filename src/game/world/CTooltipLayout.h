#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/maths/CFloatPoint.h"

namespace Lark {
class Graphics;
class ImageFont;
class LarkImage;
}  // namespace Lark

// The lines of a hover panel over the level: texts in the hint font, numbers, resource and worker
// icons and gaps, laid out left to right, each line centred in the panel's frame. Widths are in
// pixels; a missing font measures and draws no text, a missing icon adds nothing.
class CTooltipLayout {
public:
    explicit CTooltipLayout(Lark::ImageFont* font);

    // The first line exists from the start.
    void NewLine();
    void AddText(const std::u16string& text);
    // The value as "%i".
    void AddNumber(int32_t value);
    // Null: nothing.
    void AddIcon(Lark::LarkImage* icon);
    // The 10-pixel gaps after amounts.
    void AddGap(int32_t pixels);

    // 0 for a line that does not exist.
    int32_t LineWidth(size_t line) const;
    // The widest line.
    int32_t Width() const;
    size_t LineCount() const;

    // The frame DrawInfoPanel(size, x, y, Width() + 20) (game/app/widgets/GameInfoPanel.h), then
    // each line centred in the drawn width c: line i from int(x) + c/2 - LineWidth(i)/2 at
    // baseline int(y) + 18 + 18 i; icons with their top at baseline - 6 - height/2. The caller
    // sets the colour and the tint. Returns c.
    int32_t Draw(Lark::Graphics* g, float x, float y, int32_t size) const;
    // Draw, tinted white with the alpha (0..1) x 255; the context's state is restored after.
    int32_t DrawFaded(Lark::Graphics* g, float x, float y, int32_t size, float alpha) const;

private:
    // A text, or an icon, or a gap (neither), with its width measured when it was added.
    struct Piece {
        std::u16string text;
        Lark::LarkImage* icon = nullptr;
        int32_t width = 0;
    };

    Lark::ImageFont* font = nullptr;
    std::vector<std::vector<Piece>> lines;
};

// Where a hover panel of content width w and size goes, from the "info_panel_pos" marker when
// it is not (0, 0), else from the scene object's position; buildings clamp the left edge and
// use the h/2 top rule, producers keep no left clamp and the y < 10 rule.
enum class TooltipEdges { Building, Producer };
CFloatPoint GetTooltipPosition(float markerX, float markerY, float objectX, float objectY, int32_t w, int32_t size,
                               TooltipEdges edges);

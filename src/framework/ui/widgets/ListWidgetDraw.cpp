/*
 * Paints the list from back to front: the background, the rows in view, then the outline. Which
 * rows are in view follows from position and pageSize, which scrolling and Resize have set
 * beforehand; drawing changes neither.
 */
#include <algorithm>

#include "framework/core/Truncate.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/ListWidget.h"
#include "framework/ui/widgets/ScaledAlpha.h"

namespace Lark {

namespace {

// The margin around the lines.
constexpr int32_t kMargin = 4;

}  // namespace

// The highlight goes before the selection, so a line that is both has the highlight's text colour
// on the selection background.
Color ListWidget::LineTextColor(int32_t index) {
    if (index == hiliteIdx) {
        return GetColor(3);
    }
    if (index == selectIdx && colors.size() >= 6) {
        return GetColor(5);
    }
    return index < static_cast<int32_t>(lineColors.size()) ? lineColors[static_cast<size_t>(index)] : GetColor(2);
}

// For a width of 100 and a text of 40, the left edge is 4, 30 when centred and 56 when
// right-aligned.
int32_t ListWidget::LineLeft(int32_t textWidth) const {
    if (justification == 1) {
        return (width - textWidth) / 2;
    }
    return justification == 0 ? kMargin : width - textWidth - kMargin;
}

void ListWidget::Draw(Graphics* g) {
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, width, height);
    const int32_t lineHeight = ItemHeight();
    if (font != nullptr && lineHeight > 0) {
        // The clips are set on copies, as the outline is later drawn through g right at the edges.
        Graphics textGraphics(*g);
        textGraphics.ClipRect(kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin);
        textGraphics.SetFont(font);
        Graphics backgroundGraphics(*g);
        backgroundGraphics.ClipRect(0, kMargin, width, height - 2 * kMargin);

        const int32_t first = std::max(TruncateToInt(position), 0);
        // The extra row covers one cut off at the bottom: position 2.5 and page 5.75 reach to
        // 8.25, so rows 2 to 8 are drawn. The sum is 64-bit so that it can't overflow before it is
        // clamped.
        const int32_t last = std::min(GetLineCount() - 1,
                                      ClampToInt(int64_t{TruncateToInt(position)} + TruncateToInt(pageSize) + 1));
        const int32_t textOffset = itemHeight == -1 ? 0 : (itemHeight - font->GetHeight()) / 2;
        for (int32_t index = first; index <= last; ++index) {
            const int32_t top = TruncateToInt((index - position) * lineHeight) + kMargin;
            if (index == selectIdx || (index == hiliteIdx && hiliteBackground)) {
                backgroundGraphics.SetColor(ScaledAlpha(GetColor(4), opacity));
                backgroundGraphics.FillRect(0, top, width, lineHeight);
            }
            textGraphics.SetColor(ScaledAlpha(LineTextColor(index), opacity));
            const std::u16string& line = lines[static_cast<size_t>(index)];
            textGraphics.DrawStringClipped(line, LineLeft(font->StringWidth(line)), top + textOffset);
        }
    }
    if (drawOutline) {
        g->SetColor(ScaledAlpha(GetColor(1), opacity));
        g->DrawRect(0, 0, width - 1, height - 1);
    }
}

}  // namespace Lark

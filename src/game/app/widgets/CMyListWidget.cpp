/*
 * Draws the lines of a scrolling list from the fractional scroll position, touching only those
 * that can be in view. Each line gets its selection mark first and its text over it. Text and
 * picture go through a context clipped on all four sides, while the colour bar uses one that
 * reaches the full width. The outline comes last, on the caller's own context, and needs no font.
 */
#include "game/app/widgets/CMyListWidget.h"

#include <algorithm>

#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/ScaledAlpha.h"

namespace Lark {

// The base class gets no font of its own; measuring and drawing here go through gameFont.
CMyListWidget::CMyListWidget(int32_t id, ImageFont* font, ListListener* listener)
    : ListWidget(id, nullptr, listener), gameFont(font) {
}

int32_t CMyListWidget::GetLineHeight() {
    return gameFont != nullptr ? gameFont->GetHeight() : 0;
}

void CMyListWidget::Draw(Graphics* g) {
    const int32_t lineHeight = ItemHeight();
    // A line height of 0 leaves nothing to lay out, so the lines are skipped.
    if (gameFont != nullptr && lineHeight > 0) {
        Graphics text(*g);
        text.ClipRect(kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin);
        Graphics background(*g);
        background.ClipRect(0, kMargin, width, height - 2 * kMargin);

        const int32_t fontHeight = gameFont->GetHeight();
        const int32_t ascent = gameFont->GetAscent();
        // Centres the text in a fixed item height: 30 with a font of 20 gives an offset of 5. With
        // -1 the text starts at the line's top.
        const int32_t textOffset = itemHeight == -1 ? 0 : (itemHeight - fontHeight) / 2;
        const int32_t first = std::max(TruncateToInt(position), 0);
        const int32_t last = std::min(ClampToInt(int64_t{TruncateToInt(pageSize)} + first + 1), GetLineCount() - 1);
        for (int32_t index = first; index <= last; ++index) {
            const int32_t top = kMargin + TruncateToInt((index - position) * lineHeight);
            if (index == selectIdx || (index == hiliteIdx && hiliteBackground)) {
                if (selectionImage != nullptr) {
                    text.SetTintImages(true);
                    // White leaves the picture's colours as they are, so the tint only applies the
                    // opacity.
                    text.SetColor(Color(255, 255, 255, AlphaOfFactor(opacity)));
                    text.DrawImageStretched(selectionImage, width / 2 - selectionImage->GetWidth() / 2,
                                            top + kSelectionImageDrop, selectionImage->GetWidth(),
                                            selectionImage->GetHeight());
                } else {
                    background.SetColor(GetColor(4));
                    background.FillRect(0, top, width, lineHeight);
                }
            }
            text.SetColor(ScaledAlpha(LineTextColor(index), opacity));
            const std::u16string& line = lines[static_cast<size_t>(index)];
            const int32_t left = LineLeft(gameFont->StringWidth(line));
            // Undoes the tint that a selected line switched on, before any text is drawn.
            text.SetTintImages(false);
            gameFont->DrawStringG(&text, left, top + textOffset + ascent, line);
        }
    }
    if (drawOutline) {
        g->SetColor(ScaledAlpha(GetColor(1), opacity));
        g->DrawRect(0, 0, width - 1, height - 1);
    }
}

}  // namespace Lark

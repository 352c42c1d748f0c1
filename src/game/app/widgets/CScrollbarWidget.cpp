/*
 * Reduces a scroll bar to one picture drawn at the thumb position that the base class works out.
 * The picture's height also serves as the thumb's size, so what is seen and what the base class is
 * told agree.
 */
#include "game/app/widgets/CScrollbarWidget.h"

#include "framework/core/Color.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/ScaledAlpha.h"
#include "framework/ui/widgets/ScrollbuttonWidget.h"

namespace Lark {

CScrollbarWidget::CScrollbarWidget(int32_t id, ScrollListener* listener, LarkImage* thumbImage)
    : ScrollbarWidget(id, listener), thumbImage(thumbImage) {
    // Only the thumb is ever seen.
    upButton->SetVisible(false);
    downButton->SetVisible(false);
}

CScrollbarWidget::~CScrollbarWidget() = default;

int32_t CScrollbarWidget::GetThumbSize() {
    return thumbImage != nullptr ? thumbImage->GetHeight() : ScrollbarWidget::GetThumbSize();
}

void CScrollbarWidget::Draw(Graphics* g) {
    if (g == nullptr || thumbImage == nullptr) {
        return;
    }
    // Tinting is needed only for a partial alpha; at exactly 1 the picture is drawn without
    // touching the context's colour.
    const bool faded = alpha != 1.0f;
    if (faded) {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, AlphaOfFactor(UnitRange(alpha))));
    }
    g->DrawImage(thumbImage, 0, GetThumbPosition());
    if (faded) {
        // The context is the caller's and not a copy, so the tint must not stay on for later
        // drawing.
        g->SetTintImages(false);
    }
}

}  // namespace Lark

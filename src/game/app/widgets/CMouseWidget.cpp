/*
 * Paints the mouse cursor as an overlay and cross-fades between its kinds. Update moves one
 * opacity per kind, up for the application's current kind and down for the others; Draw merely
 * queues the overlay, and DrawOverlay paints the kinds at those opacities. The press timers are a
 * global map that Update counts down and GetCursorImage reads.
 */
#include "game/app/widgets/CMouseWidget.h"

#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"

namespace Lark {

std::map<int32_t, float> gCursorPressTimers;

namespace {

// Drawn after every other overlay.
constexpr int32_t kOverlayPriority = 8;

}  // namespace

CMouseWidget::CMouseWidget() {
    mouseVisible = false;
}

void CMouseWidget::Update() {
    MarkDirty();
    for (auto& [kind, timer] : gCursorPressTimers) {
        timer -= kUpdateSeconds;
    }
    LarkAppBase* const application = gAppBase;
    const int32_t current = application != nullptr ? application->GetCursor() : -1;
    const bool custom = application != nullptr && application->AreCustomCursorsEnabled();
    for (size_t kind = 0; kind < alphas.size(); ++kind) {
        const float step = kFadePerSecond * kUpdateSeconds;
        // Without an application or with custom cursors off no kind is shown, so all of them fade
        // out.
        const bool shown = custom && static_cast<int32_t>(kind) == current;
        // The step starts from the present opacity, so a kind chosen again halfway through its
        // fade does not jump.
        alphas[kind] = std::clamp(alphas[kind] + (shown ? step : -step), 0.0f, 1.0f);
    }
}

void CMouseWidget::Draw(Graphics* /*g*/) {
    QueueOverlay(kOverlayPriority);
}

LarkImage* CMouseWidget::GetCursorImage(int32_t kind) const {
    const auto timer = gCursorPressTimers.find(kind);
    if (timer != gCursorPressTimers.end() && timer->second > 0) {
        const auto pressed = gDownCursorImages.find(kind);
        if (pressed != gDownCursorImages.end() && pressed->second != nullptr) {
            return pressed->second;
        }
    }
    return gAppBase != nullptr ? gAppBase->GetCursorImage(kind) : nullptr;
}

void CMouseWidget::DrawOverlay(Graphics* g) {
    g->SetTintImages(true);
    g->SetLinearFiltering(false);
    g->SetDrawMode(Graphics::DrawModeNormal);
    // The mouse position is absolute, so a widget's translation must not be added to it.
    g->translateX = 0;
    g->translateY = 0;
    for (size_t kind = 0; kind < alphas.size(); ++kind) {
        g->SetColor(Color(255, 255, 255, TruncateToInt(alphas[kind] * 255)));
        if (LarkImage* const picture = GetCursorImage(static_cast<int32_t>(kind))) {
            // A picture 64 wide with the mouse at 100 starts at 68.
            g->DrawImage(picture, gMouseX - picture->GetWidth() / 2, gMouseY - picture->GetHeight() / 2);
        }
    }
    g->SetTintImages(false);
}

}  // namespace Lark

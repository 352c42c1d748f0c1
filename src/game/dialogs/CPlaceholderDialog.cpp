/*
 * Shows a picture with caption lines over it, and takes itself out of its widget manager at the
 * first mouse press it receives, whichever button is used.
 */
#include "game/dialogs/CPlaceholderDialog.h"

#include <utility>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/scenes/PlaceholderCaption.h"

namespace Lark {

namespace {

constexpr int32_t kNoButtons = 0;

}  // namespace

// In the initialiser list caption inside the move is the parameter, which hides the member, so the
// strings are moved in and not copied. The picture goes to the base and is also kept here for
// Draw.
CPlaceholderDialog::CPlaceholderDialog(LarkImage* picture, int32_t slot, std::vector<std::string> caption)
    : Dialog(picture, nullptr, slot, true, std::u16string(), std::u16string(), std::u16string(), kNoButtons),
      picture(picture),
      caption(std::move(caption)) {
}

void CPlaceholderDialog::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    if (picture != nullptr) {
        g->SetDrawMode(Graphics::DrawModeNormal);
        g->SetColor(Color(255, 255, 255));
        g->DrawImage(picture, 0, 0);
    }
    DrawPlaceholderCaption(g, Rect{0, 0, width, height}, caption);
}

void CPlaceholderDialog::MouseDownButton(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clickCount*/) {
    // The manager hands the killed dialog to the deferred deletion, so this call may finish.
    if (WidgetManager* const widgets = manager) {
        widgets->KillDialogById(GetId());
    }
}

}  // namespace Lark

/*
 * Steps a fading dialog by its own updates alone, and presses a button at its middle through the
 * widget manager.
 */
#include "game/dialogs/FadingDialogSteps.h"

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/dialogs/CFadingGameDialog.h"

void UpdateDialog(Lark::CFadingGameDialog& dialog, int32_t count) {
    for (int32_t update = 0; update < count; ++update) {
        dialog.Update();
    }
}

void PressButtonCentre(Lark::CGameApp& app, Lark::CMyButton& button) {
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    const Lark::Rect place = button.GetRect();
    const int32_t x = place.x + place.width / 2;
    const int32_t y = place.y + place.height / 2;
    // The pointer is moved first, so the press comes at a place it already reached.
    widgets.MouseMove(x, y);
    widgets.MouseDown(x, y, 1);
    widgets.MouseUp(x, y, 1);
}

/*
 * Plays the game's loop by hand, one update at a time, and feeds mouse events to the widget
 * manager.
 */
#include "support/MainLoopPlay.h"

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"

void PlayMainLoopPass(Lark::CGameApp& app) {
    app.Update();
    app.Draw(app.GetGraphics());
    // Comes last so that it also takes widgets queued during this update and draw.
    app.DeleteQueuedWidgets();
}

void PlayMainLoopUpdate(Lark::CGameApp& app) {
    app.Update();
    app.DeleteQueuedWidgets();
}

void StepMainLoop(Lark::CGameApp& app, int32_t& steps) {
    constexpr int32_t kUpdatesPerFrame = 10;
    // Raised before the test, so counting from 0 the 10th and 20th steps draw.
    if (++steps % kUpdatesPerFrame == 0) {
        PlayMainLoopPass(app);
    } else {
        PlayMainLoopUpdate(app);
    }
}

void ClickAt(Lark::CGameApp& app, int32_t x, int32_t y) {
    Lark::WidgetManager& widgets = *app.GetWidgetManager();
    widgets.MouseMove(x, y);
    widgets.MouseDown(x, y, 1);
    // Runs with the button held. No pass follows the release, so anything it queues waits for the
    // caller's next one.
    PlayMainLoopPass(app);
    widgets.MouseUp(x, y, 1);
}

void ClickAtCentre(Lark::CGameApp& app, const Lark::CMyButton& button) {
    ClickAt(app, button.GetX() + button.GetWidth() / 2, button.GetY() + button.GetHeight() / 2);
}

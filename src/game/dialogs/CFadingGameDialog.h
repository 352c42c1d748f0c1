#pragma once

#include <cstdint>
#include <vector>

#include "framework/ui/widgets/Dialog.h"

namespace Lark {

class LarkImage;
class Widget;

// Seconds every game dialog takes to fade in when it opens and to fade out when it closes.
extern float gDialogFadeTime;
// Set by whatever sends the player back to the town from a level or a menu: the town board then
// opens in town mode instead of the main menu, and clears it.
extern bool gOpenTownInTownMode;

// The base of the game's own dialogs: a modal dialog without buttons of the framework's, which
// fades in over gDialogFadeTime when it opens and out over the same time when it closes, and acts
// once the closing fade is over. The fade counts updates, so it lasts the same number of updates
// whatever the float sums would give: gDialogFadeTime / kUpdateSeconds, rounded. The buttons a
// subclass registers take the mouse only while no fade runs. No game dialog can be dragged, and a
// press on the dialog's own area does nothing.
class CFadingGameDialog : public Dialog {
public:
    // When the closing fade is over: once the fade time has reached the fade length (after its
    // last update), or once it has gone past it (one update later).
    enum class FadeEnd { Reached, Exceeded };

    // The picture is the dialog's box, not owned.
    CFadingGameDialog(LarkImage* picture, int32_t id, FadeEnd fadeEnd);

    // 0 to 1: the fade time over the fade length while opening, its complement while closing, 1
    // once open, and 0 once the closing fade has run its length (a closed dialog never shows
    // whole again).
    float GetFadeProgress() const;
    // An opening fade still runs, or the dialog is closing.
    bool IsFading() const;
    bool IsClosing() const { return closing; }
    // Seconds of the current fade, from 0.
    float GetFadeTime() const;
    // Updates a whole fade takes.
    static int32_t GetFadeLength();

    void MouseDownButton(int32_t x, int32_t y, int32_t button, int32_t clickCount) override;
    void MouseDrag(int32_t x, int32_t y) override;

protected:
    // One update of the fade while it runs, then FadeOutEnded when a closing fade ends. False
    // when the fade was already over and nothing changed.
    bool StepFade();
    // The fade starts again from 0, backwards; a dialog already closing keeps its fade.
    void StartClosing();
    // The closing fade is over: the dialog does what it was closed for and removes itself.
    virtual void FadeOutEnded() = 0;
    // The button takes the mouse only while no fade runs; not owned, and it must outlive the
    // dialog's updates.
    void AddFadedButton(Widget* button);
    // Every registered button takes the mouse exactly while no fade runs.
    void ApplyButtonHearing();

private:
    int32_t fadeUpdates = 0;
    bool closing = false;
    const FadeEnd fadeEnd;
    std::vector<Widget*> fadedButtons;
};

}  // namespace Lark

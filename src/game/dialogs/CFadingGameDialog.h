#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "framework/ui/widgets/Dialog.h"

namespace Lark {

class Checkbox;
class CMyButton;
class CScrollbarWidget;
class EditWidget;
class LarkImage;
class ListWidget;
class Slider;
class Widget;

// Seconds every game dialog takes to fade in when it opens and to fade out when it closes.
extern float gDialogFadeTime;
// Set by whatever sends the player back to the town from a level or a menu: the town board then
// opens in town mode instead of the main menu, and clears it.
extern bool gOpenTownInTownMode;

// The base of the game's own dialogs: a modal dialog without buttons of the framework's, which
// fades in over gDialogFadeTime when it opens and out over the same time when it closes, and acts
// once the closing fade is over. The fade counts updates, so it lasts the same number of updates
// whatever the float sums would give: gDialogFadeTime / kUpdateSeconds, rounded. The widgets a
// subclass adopts stand beside the dialog in the manager: they join and leave it with the dialog,
// stay just in front of it, take the alpha it hands them and, unless they always hear, take the
// mouse only while no fade runs. No game dialog can be dragged, and a press on the dialog's own
// area does nothing.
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

    // The dialog's own, then the adopted widgets join or leave the manager, in the order adopted.
    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    // The adopted widgets stay just in front of the dialog, in the order adopted from the back.
    void ZOrderChanged() override;
    void MouseDownButton(int32_t x, int32_t y, int32_t button, int32_t clickCount) override;
    void MouseDrag(int32_t x, int32_t y) override;

protected:
    // Whether an adopted widget takes the mouse only while no fade runs, or always.
    enum class Hearing { WhileStill, Always };
    // One update of the fade while it runs, then FadeOutEnded when a closing fade ends. False
    // when the fade was already over and nothing changed.
    bool StepFade();
    // The fade starts again from 0, backwards; a dialog already closing keeps its fade.
    void StartClosing();
    // The closing fade is over: the dialog does what it was closed for and removes itself.
    virtual void FadeOutEnded() = 0;
    // The kinds of widget a dialog adopts, each taking an alpha in its own way.
    using FadedWidget = std::variant<CMyButton*, EditWidget*, ListWidget*, CScrollbarWidget*, Slider*, Checkbox*>;

    // A widget of the dialog's own, of one of the kinds above, adopted once before the dialog
    // joins a manager: not owned, the subclass keeps it alive as long as the dialog. It hears, or
    // not, at once as ApplyChildHearing would have it.
    template <typename Child>
    void AdoptChild(Child& child, Hearing hearing = Hearing::WhileStill) {
        Adopt(child, FadedWidget(&child), hearing);
    }
    // Every adopted widget takes the alpha, 0 to 1, as its own factor over what it draws.
    void FadeChildren(float alpha);
    // Every adopted widget that hears while still takes the mouse exactly while no fade runs.
    void ApplyChildHearing();
    // One update of the fade (StepFade), then the adopted widgets' hearing as it leaves them;
    // returns the fade's progress, 0 to 1, for the dialog's alpha.
    float StepFadeAndHearing();
    // The dialog's box (when there is one) at its top left, point-sampled and tinted white at the
    // alpha, 0 to 1, cut toward zero; the colour stays set to that white.
    static void DrawFadedPicture(Graphics* g, LarkImage* picture, float alpha);

private:
    struct AdoptedChild {
        Widget* widget;
        FadedWidget faded;
        Hearing hearing;
    };

    void Adopt(Widget& widget, FadedWidget faded, Hearing hearing);
    void ApplyHearingTo(const AdoptedChild& child) const;

    int32_t fadeUpdates = 0;
    bool closing = false;
    const FadeEnd fadeEnd;
    std::vector<AdoptedChild> adoptedChildren;
};

}  // namespace Lark

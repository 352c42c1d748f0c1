/*
 * Runs the opening and closing fade that the game's dialogs share, counted in whole updates.
 * StepFade advances the count and calls the subclass's FadeOutEnded when a closing fade runs out;
 * GetFadeProgress turns the same count into an alpha, and IsFading decides when widgets adopted as
 * WhileStill take the mouse. A subclass adopts its widgets first, and the manager callbacks then
 * carry them along with the dialog. It must also step the fade from its own update, as nothing
 * here does so by itself.
 */
#include "game/dialogs/CFadingGameDialog.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "framework/app/UpdateStep.h"
#include "framework/core/Color.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/Checkbox.h"
#include "framework/ui/widgets/EditWidget.h"
#include "framework/ui/widgets/ListWidget.h"
#include "framework/ui/widgets/ScaledAlpha.h"
#include "framework/ui/widgets/Slider.h"
#include "framework/ui/widgets/Widget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/widgets/CMyButton.h"
#include "game/app/widgets/CScrollbarWidget.h"

namespace Lark {

// Read afresh by each GetFadeLength call, so a change also alters the length of a fade already
// under way.
float gDialogFadeTime = 0.4f;
bool gOpenTownInTownMode = false;

namespace {

constexpr int32_t kNoButtons = 0;
// A fade of any length from the data still ends: one minute at most.
constexpr int32_t kLongestFade = 6000;

// Hands an alpha to an adopted widget through the setter of its kind.
struct AlphaHandOver {
    float alpha;

    void operator()(CMyButton* button) const { button->SetAlphaFactor(alpha); }
    void operator()(EditWidget* box) const { box->SetOpacity(alpha); }
    void operator()(ListWidget* list) const { list->SetOpacity(alpha); }
    void operator()(CScrollbarWidget* bar) const { bar->SetAlpha(alpha); }
    void operator()(Slider* slider) const { slider->SetAlpha(alpha); }
    void operator()(Checkbox* box) const { box->SetAlpha(alpha); }
};

}  // namespace

CFadingGameDialog::CFadingGameDialog(LarkImage* picture, int32_t id, FadeEnd fadeEnd)
    : Dialog(picture, nullptr, id, true, std::u16string(), std::u16string(), std::u16string(), kNoButtons),
      fadeEnd(fadeEnd) {
}

int32_t CFadingGameDialog::GetFadeLength() {
    const float updates = gDialogFadeTime / kUpdateSeconds;
    // Written as a negated test so that NaN, like a negative or tiny time, gives a length of 0.
    // The cap is applied before rounding, which keeps a huge or infinite time within int32_t. At
    // 0.01 s an update, 0.4 s makes 40 updates.
    if (!(updates >= 0.5f)) {
        return 0;
    }
    return static_cast<int32_t>(std::lround(std::min(updates, static_cast<float>(kLongestFade))));
}

float CFadingGameDialog::GetFadeTime() const {
    return static_cast<float>(fadeUpdates) * kUpdateSeconds;
}

bool CFadingGameDialog::IsFading() const {
    return closing || fadeUpdates < GetFadeLength();
}

float CFadingGameDialog::GetFadeProgress() const {
    const int32_t length = GetFadeLength();
    // Tested before the division, so a length of 0 never divides by zero. Otherwise 10 of 40
    // updates gives 0.25 while opening and 0.75 while closing.
    if (fadeUpdates >= length) {
        return closing ? 0.0f : 1.0f;
    }
    const float shown = static_cast<float>(fadeUpdates) / static_cast<float>(length);
    return std::clamp(closing ? 1.0f - shown : shown, 0.0f, 1.0f);
}

bool CFadingGameDialog::StepFade() {
    const int32_t length = GetFadeLength();
    // A fade of no length still takes one update to close.
    const int32_t last = std::max(fadeEnd == FadeEnd::Reached ? length : length + 1, 1);
    // With a length of 40, Reached ends at update 40 and Exceeded at 41; with a length of 0 both
    // end at 1.
    if (fadeUpdates >= last) {
        return false;
    }
    ++fadeUpdates;
    if (closing && fadeUpdates == last) {
        FadeOutEnded();
    }
    return true;
}

void CFadingGameDialog::StartClosing() {
    if (closing) {
        return;
    }
    closing = true;
    fadeUpdates = 0;
}

void CFadingGameDialog::Adopt(Widget& widget, FadedWidget faded, Hearing hearing) {
    // AddedToManager adds just the widgets already in the list, so one adopted after that call
    // would be left out.
    assert(manager == nullptr && "a dialog adopts its widgets before it joins a manager");
    adoptedChildren.push_back(AdoptedChild{&widget, faded, hearing});
    ApplyHearingTo(adoptedChildren.back());
}

void CFadingGameDialog::FadeChildren(float alpha) {
    for (const AdoptedChild& child : adoptedChildren) {
        std::visit(AlphaHandOver{alpha}, child.faded);
    }
}

void CFadingGameDialog::ApplyChildHearing() {
    for (const AdoptedChild& child : adoptedChildren) {
        ApplyHearingTo(child);
    }
}

void CFadingGameDialog::ApplyHearingTo(const AdoptedChild& child) const {
    if (child.hearing == Hearing::WhileStill) {
        child.widget->SetMouseVisible(!IsFading());
    }
}

void CFadingGameDialog::AddedToManager(WidgetManager* newManager) {
    Dialog::AddedToManager(newManager);
    if (newManager == nullptr) {
        return;
    }
    for (const AdoptedChild& child : adoptedChildren) {
        newManager->AddWidget(child.widget);
    }
}

void CFadingGameDialog::RemovedFromManager(WidgetManager* oldManager) {
    Dialog::RemovedFromManager(oldManager);
    if (oldManager == nullptr) {
        return;
    }
    for (const AdoptedChild& child : adoptedChildren) {
        oldManager->RemoveWidget(child.widget);
    }
}

void CFadingGameDialog::ZOrderChanged() {
    Dialog::ZOrderChanged();
    if (manager == nullptr) {
        return;
    }
    // Each in turn just in front of the dialog, the last adopted first, so that the first ends up
    // nearest to it.
    for (auto child = adoptedChildren.rbegin(); child != adoptedChildren.rend(); ++child) {
        // With A, B and C adopted, C is moved first and A last, which leaves dialog, A, B, C from
        // back to front.
        manager->MoveInFront(child->widget, this);
    }
}

void CFadingGameDialog::MouseDownButton(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clickCount*/) {
}

void CFadingGameDialog::MouseDrag(int32_t /*x*/, int32_t /*y*/) {
}

float CFadingGameDialog::StepFadeAndHearing() {
    // The fade steps first, so the widgets hear from the very update that completes the opening.
    // FadeOutEnded may run inside this call while the dialog is still used below, so an override
    // must not delete it on the spot.
    StepFade();
    ApplyChildHearing();
    return std::clamp(GetFadeProgress(), 0.0f, 1.0f);
}

void CFadingGameDialog::DrawFadedPicture(Graphics* g, LarkImage* picture, float alpha) {
    g->SetLinearFiltering(false);
    g->SetColor(Color(255, 255, 255, AlphaOfFactor(alpha)));
    g->SetTintImages(true);
    if (picture != nullptr) {
        g->DrawImage(picture, 0, 0);
    }
    g->SetTintImages(false);
}

}  // namespace Lark

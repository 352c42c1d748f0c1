#include "game/dialogs/CFadingGameDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/app/UpdateStep.h"
#include "framework/ui/widgets/Widget.h"

namespace Lark {

float gDialogFadeTime = 0.4f;
bool gOpenTownInTownMode = false;

namespace {

constexpr int32_t kNoButtons = 0;
// A fade of any length from the data still ends: one minute at most.
constexpr int32_t kLongestFade = 6000;

}  // namespace

CFadingGameDialog::CFadingGameDialog(LarkImage* picture, int32_t id, FadeEnd fadeEnd)
    : Dialog(picture, nullptr, id, true, std::u16string(), std::u16string(), std::u16string(), kNoButtons),
      fadeEnd(fadeEnd) {
}

int32_t CFadingGameDialog::GetFadeLength() {
    const float updates = gDialogFadeTime / kUpdateSeconds;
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

void CFadingGameDialog::AddFadedButton(Widget* button) {
    if (button != nullptr) {
        fadedButtons.push_back(button);
    }
}

void CFadingGameDialog::ApplyButtonHearing() {
    const bool hears = !IsFading();
    for (Widget* const button : fadedButtons) {
        button->SetMouseVisible(hears);
    }
}

void CFadingGameDialog::MouseDownButton(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clickCount*/) {
}

void CFadingGameDialog::MouseDrag(int32_t /*x*/, int32_t /*y*/) {
}

}  // namespace Lark

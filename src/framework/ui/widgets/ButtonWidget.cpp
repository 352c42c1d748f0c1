/*
 * Runs a push button's reactions to the mouse, reports them to the listener if there is one, and
 * drives the fade of the over image. MouseEnter and MouseLeave set where overAlpha starts, and
 * Update then moves it by the fade steps. The inherited isDown and isOver are read here but not
 * set. Reports are made in the middle of methods that go on using the button, so a listener must
 * not destroy it during a call.
 */
#include "framework/ui/widgets/ButtonWidget.h"

#include <array>

#include "framework/ui/widgets/ButtonListener.h"
#include "framework/ui/widgets/DefaultFont.h"
#include "framework/ui/widgets/ScaledAlpha.h"

namespace Lark {

namespace {

constexpr std::array<ColorRGB, 6> kButtonColors = {{
        {0, 0, 0},        // label
        {0, 0, 0},        // label while over
        {0, 0, 0},        // dark bevel edge
        {255, 255, 255},  // light bevel edge
        {132, 132, 132},  // bevel shadow
        {212, 212, 212},  // face
}};

// A fade ends exactly at 0 or 1, where steps such as 0.1 leave a rounding error short of it.
double FadedTo(double value) {
    constexpr double kEpsilon = 1e-9;
    // Ten steps of 0.1 up from 0 add up to 0.9999999999999999, which Update would take for an
    // unfinished fade.
    if (value < kEpsilon) {
        return 0;
    }
    return value > 1 - kEpsilon ? 1 : value;
}

}  // namespace

ButtonWidget::ButtonWidget(int32_t id, ButtonListener* listener) : id(id), listener(listener) {
    hasAlpha = true;
    colors.assign(kButtonColors.begin(), kButtonColors.end());
    // During construction this virtual call runs ButtonWidget's own version, even for a derived
    // class.
    SetFont(nullptr);
}

ButtonWidget::~ButtonWidget() = default;

bool ButtonWidget::HasStateImage(const LarkImage* image, const Rect& rect) {
    return image != nullptr || rect.width != 0;
}

void ButtonWidget::SetFont(LarkFont* newFont) {
    if (newFont != nullptr) {
        font.SetRaw(newFont);
    } else {
        GetDefaultFont(font, 12);
    }
}

bool ButtonWidget::IsButtonDown() {
    return isDown && isOver && !disabled;
}

void ButtonWidget::SetLabel(const std::u16string& text) {
    label = text;
    MarkDirty();
}

void ButtonWidget::SetOverAlpha(double value) {
    overAlpha = UnitRange(value);
}

void ButtonWidget::SetFadeSteps(double fadeOut, double fadeIn) {
    // Steps are amounts per update: a fade-in of 0.25 goes from 0 to 1 in four updates.
    fadeOutStep = fadeOut;
    fadeInStep = fadeIn;
}

void ButtonWidget::Update() {
    Widget::Update();
    if (isDown && isOver && listener != nullptr) {
        listener->ButtonHeldTick(id);
    }
    // The fade-out waits while the button is held, even with the mouse moved off it.
    if (!isDown && !isOver && overAlpha > 0) {
        overAlpha = fadeOutStep == 0 ? 0 : FadedTo(UnitRange(overAlpha - fadeOutStep));
        MarkDirty();
    }
    if (isOver && fadeInStep > 0 && overAlpha < 1) {
        overAlpha = FadedTo(UnitRange(overAlpha + fadeInStep));
        MarkDirty();
    }
}

void ButtonWidget::SetDisabled(bool value) {
    Widget::SetDisabled(value);
    if (HasStateImage(disabledImage, disabledRect)) {
        MarkDirty();
    }
}

bool ButtonWidget::HoverChangesLook() {
    // The default colours 0 and 1 are equal, so a plain button that is not held needs no redraw on
    // hover.
    return isDown || HasStateImage(overImage, overRect) || GetColor(0) != GetColor(1);
}

void ButtonWidget::MouseEnter() {
    // Without a fade-in, Update would leave the rest of an interrupted fade-out standing while the
    // mouse is over.
    if (fadeInStep == 0 && overAlpha > 0) {
        overAlpha = 0;
    }
    if (HoverChangesLook()) {
        MarkDirty();
    }
    if (listener != nullptr) {
        listener->ButtonMouseEnter(id);
    }
}

void ButtonWidget::MouseLeave() {
    if (fadeOutStep == 0 && overAlpha > 0) {
        overAlpha = 0;
    } else if (fadeOutStep > 0 && overAlpha == 0) {
        // Update only counts down from a positive value, so an over image shown without a fade-in
        // starts from 1. A fade-in that had reached 0.4 goes down from there.
        overAlpha = 1;
    }
    if (HoverChangesLook()) {
        MarkDirty();
    }
    if (listener != nullptr) {
        listener->ButtonMouseLeave(id);
    }
}

void ButtonWidget::MouseMove(int32_t localX, int32_t localY) {
    if (listener != nullptr) {
        listener->ButtonMouseMove(id, localX, localY);
    }
}

void ButtonWidget::MouseDownButton(int32_t /*localX*/, int32_t /*localY*/, int32_t /*button*/, int32_t clickCount) {
    if (listener != nullptr) {
        listener->ButtonPressClicks(id, clickCount);
    }
    MarkDirty();
}

void ButtonWidget::MouseUpButton(int32_t /*localX*/, int32_t /*localY*/, int32_t /*button*/, int32_t /*clickCount*/) {
    if (isOver && listener != nullptr) {
        listener->ButtonClicked(id);
    }
    MarkDirty();
}

}  // namespace Lark

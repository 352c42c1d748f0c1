/*
 * Draws a button from its state pictures, or as a plain frame when it has none, with a label and
 * an optional pulsing glow. Update refreshes the hover state, the hover time and the pulse, and
 * Draw turns them into a picture, a label colour and a label shift. DrawStatePictures covers the
 * states that are not pressed, while Draw handles the pressed one itself. DrawAtOwnPosition and
 * DrawLabel can be called directly: they set the translation to the button's position and restore
 * it afterwards.
 */
#include "game/app/widgets/CMyButton.h"

#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"

namespace Lark {

namespace {}  // namespace

CMyButton::CMyButton(int32_t id, ButtonListener* listener) : ButtonWidget(id, listener) {
    // Slot 0 colours the label at rest, slot 1 the label under the mouse or pressed.
    SetColor(0, Color(255, 255, 255, 255));
    SetColor(1, Color(255, 255, 255, 255));
}

bool CMyButton::MouseInside() {
    return GetInsetRect().Contains(gMouseX, gMouseY);
}

void CMyButton::Update() {
    ButtonWidget::Update();
    // While the button ignores the mouse, hover and press are cleared on each update. Once it
    // takes the mouse again, the pointer is read a single time, so a button that appears under a
    // resting mouse is hovered at once.
    if (!mouseVisible) {
        isOver = false;
        isDown = false;
        overSynchronised = false;
    } else if (!overSynchronised) {
        isOver = MouseInside();
        overSynchronised = true;
    }
    // This depends on visible, not mouseVisible, so the time also runs on a button that ignores
    // the mouse. It starts again from 0 when the pointer leaves.
    hoverTime = visible && MouseInside() ? hoverTime + kUpdateSeconds : 0;
    UpdatePulse();
}

// Runs the glow through four phases: rise to 1, hold, fall to 0, hold. A rise speed of 2 takes
// half a second. The same timer serves both holds, so it is zeroed at the end of each.
void CMyButton::UpdatePulse() {
    if (pulseRising) {
        pulseValue = std::min(pulseValue + pulseRiseSpeed * kUpdateSeconds, 1.0f);
        if (pulseValue >= 1.0f) {
            pulseHoldTimer += kUpdateSeconds;
            if (pulseHoldTimer >= pulseHold) {
                pulseRising = false;
                pulseHoldTimer = 0;
                pulseFalling = true;
            }
        }
    }
    if (pulseFalling) {
        pulseValue = std::max(pulseValue - pulseFallSpeed * kUpdateSeconds, 0.0f);
        if (pulseValue <= 0.0f) {
            pulseHoldTimer += kUpdateSeconds;
            if (pulseHoldTimer >= pulseHold) {
                pulseHoldTimer = 0;
                // A repeat is counted after the lower hold, so a count of 2 gives two pulses, and
                // 0 still gives one, as 1 does.
                --pulseRepeats;
                pulseFalling = false;
                pulseRising = pulseRepeats > 0;
            }
        }
    }
}

// The glow's present value is kept, so a pulse started during another one rises from there.
// Falling is cleared because UpdatePulse would otherwise run both directions in one update.
void CMyButton::StartPulse(int32_t repeats, float riseSpeed, float fallSpeed) {
    pulseRepeats = repeats;
    pulseRiseSpeed = riseSpeed;
    pulseFallSpeed = fallSpeed;
    pulseRising = true;
    pulseFalling = false;
}

int32_t CMyButton::GetLabelShift() const {
    if (isOver && isDown) {
        return downShift;
    }
    // Just one of the two flags, such as a press dragged off the button, gives the hover shift.
    return isOver || isDown ? overShift : 0;
}

CMyButton::LabelPlace CMyButton::PlaceLabel() {
    LabelPlace place;
    if (gameFont == nullptr) {
        return place;
    }
    const int32_t labelWidth = gameFont->StringWidth(label);
    if (labelJustification == 0) {
        // In a button 100 wide, a label of 60 starts at 20 when centred and at 40 when aligned
        // right; other justifications keep the default x.
        place.x = (width - labelWidth) / 2;
    } else if (labelJustification == 1) {
        place.x = width - labelWidth;
    }
    const int32_t ascent = gameFont->GetAscent();
    // This is the baseline that centres the text by its ascent: ascent 24 and height 40 give (24 +
    // 40 - 4 - 1) / 2 = 29. The sum is 64-bit so that it cannot overflow.
    place.y = ClampToInt((int64_t{ascent} + height - ascent / 6 - 1) / 2);
    return place;
}

int32_t CMyButton::FactorAlpha(int32_t alpha) const {
    // The fraction is dropped: 255 at a factor of 0.5 gives 127.
    return TruncateToInt(static_cast<double>(alpha) * alphaFactor);
}

void CMyButton::DrawLabelText(Graphics* g, int32_t atX, int32_t atY) {
    if (gameFont != nullptr) {
        gameFont->DrawStringG(g, atX, atY, label);
    }
}

void CMyButton::DrawState(Graphics* g, LarkImage* image, const Rect& rect, int32_t alpha) {
    // Tinting lets the colour's alpha act on the picture, and is switched off again for later
    // drawing.
    g->SetTintImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    DrawButtonImage(g, image, rect, 0, 0);
    g->SetTintImages(false);
}

void CMyButton::DrawStatePictures(Graphics* g) {
    const int32_t alpha = FactorAlpha(255);
    LarkImage* image = nullptr;
    Rect rect;
    int32_t drawnAlpha = alpha;
    const bool hasOver = HasStateImage(overImage, overRect);
    const bool hasNormal = HasStateImage(buttonImage, normalRect);
    // The order decides: a disabled button without a picture for that state falls through to the
    // hover and normal ones.
    if (disabled && HasStateImage(disabledImage, disabledRect)) {
        image = disabledImage;
        rect = disabledRect;
    } else if (overAlpha > 0 && hasOver) {
        // During the hover fade the normal picture lies beneath at its full alpha, so the button
        // does not turn see-through; at 1 the hover picture stands alone.
        if (hasNormal && overAlpha < 1) {
            DrawState(g, buttonImage, normalRect, alpha);
        }
        image = overImage;
        rect = overRect;
        // Both fades multiply: 0.5 and 0.5 give 63.
        drawnAlpha = TruncateToInt(overAlpha * 255 * alphaFactor);
    } else if ((isOver || isDown) && hasOver) {
        image = overImage;
        rect = overRect;
    } else if (hasNormal) {
        image = buttonImage;
        rect = normalRect;
    } else {
        // With no picture to show there is no glow either.
        return;
    }
    DrawState(g, image, rect, drawnAlpha);
    if (pulseValue > 0) {
        // The glow: the same state once more, added.
        g->SetDrawMode(Graphics::DrawModeAdditive);
        // The glow follows the picture's own alpha: 200 at a pulse of 0.5 adds it at 100. Normal
        // mode must come back before the label is drawn.
        DrawState(g, image, rect, TruncateToInt(static_cast<double>(drawnAlpha) * pulseValue));
        g->SetDrawMode(Graphics::DrawModeNormal);
    }
}

void CMyButton::Draw(Graphics* g) {
    if (hidden || skipInTree) {
        return;
    }
    g->SetLinearFiltering(false);
    g->SetDrawMode(Graphics::DrawModeNormal);
    const int32_t shift = GetLabelShift();
    const LabelPlace place = PlaceLabel();
    const int32_t labelX = TruncateToInt(labelOffsetX + static_cast<float>(place.x));
    const int32_t labelY = TruncateToInt(labelOffsetY + static_cast<float>(shift + place.y));
    // Only these two pictures count, so a button that has just a hover picture also gets the plain
    // frame.
    if (buttonImage == nullptr && downImage == nullptr) {
        DrawPlainFrame(g, isDown);
        g->SetColor(GetColor(isOver ? 1 : 0));
        DrawLabelText(g, labelX + (isDown ? 1 : 0), labelY);
        return;
    }
    if (!isDown) {
        DrawStatePictures(g);
        Color color = GetColor(isOver ? 1 : 0);
        color.alpha = FactorAlpha(color.alpha);
        g->SetColor(color);
        DrawLabelText(g, labelX, labelY);
        return;
    }
    // From here the button is held down, whether or not the mouse is still over it; only the
    // label's shift tells the two apart.
    const int32_t alpha = FactorAlpha(255);
    if (HasStateImage(downImage, downRect)) {
        DrawState(g, downImage, downRect, alpha);
    } else {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, alpha));
        if (HasStateImage(overImage, overRect)) {
            // Without a pressed picture, the hover or normal one is moved one pixel right and down
            // to look pressed.
            DrawButtonImage(g, overImage, overRect, 1, 1);
        } else {
            DrawButtonImage(g, buttonImage, normalRect, 1, 1);
        }
        g->SetTintImages(false);
    }
    g->SetColor(GetColor(1));
    DrawLabelText(g, labelX + 1, labelY);
}

void CMyButton::DrawAtOwnPosition(Graphics* g) {
    const bool skipped = skipInTree;
    const float keptX = g->translateX;
    const float keptY = g->translateY;
    // Draw returns at once while this flag is set, so it is lowered for this call and put back
    // after it. A hidden button still draws nothing.
    skipInTree = false;
    // The translation is replaced rather than added to, so a parent's offset plays no part.
    g->translateX = static_cast<float>(x);
    g->translateY = static_cast<float>(y);
    Draw(g);
    g->translateX = keptX;
    g->translateY = keptY;
    skipInTree = skipped;
}

void CMyButton::DrawLabel(Graphics* g) {
    const float keptX = g->translateX;
    const float keptY = g->translateY;
    g->translateX = static_cast<float>(x);
    g->translateY = static_cast<float>(y);
    g->SetLinearFiltering(false);
    g->SetDrawMode(Graphics::DrawModeNormal);
    // Unlike Draw, this needs the mouse over an enabled button to count as pressed, and inverted
    // swaps the two looks. The hover and press shifts are not applied here; a pressed label moves
    // one pixel right and down instead.
    bool pressed = isDown && isOver && !disabled;
    if (inverted) {
        pressed = !pressed;
    }
    const LabelPlace place = PlaceLabel();
    const int32_t labelX = TruncateToInt(labelOffsetX + static_cast<float>(place.x));
    const int32_t labelY = TruncateToInt(labelOffsetY + static_cast<float>(place.y));
    if (pressed) {
        g->SetColor(GetColor(1));
        DrawLabelText(g, labelX + 1, labelY + 1);
    } else {
        Color color = GetColor(isOver ? 1 : 0);
        color.alpha = FactorAlpha(color.alpha);
        g->SetColor(color);
        DrawLabelText(g, labelX, labelY);
    }
    g->translateX = keptX;
    g->translateY = keptY;
}

}  // namespace Lark

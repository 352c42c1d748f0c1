#pragma once

#include <cstdint>

#include "framework/ui/widgets/ButtonWidget.h"

namespace Lark {

class ImageFont;

// The game's image button: its label in one of the game's image fonts (none without a font),
// a label that sinks while the button is held, an alpha factor over everything it draws, a glow
// that pulses a number of times, and the time the mouse has hovered over it. Input, states and
// listeners are the ButtonWidget's. The font is not owned.
class CMyButton : public ButtonWidget {
public:
    CMyButton(int32_t id, ButtonListener* listener);

    void Update() override;
    void Draw(Graphics* g) override;
    // The label alone, at the button's own position, without the label shift.
    virtual void DrawLabel(Graphics* g);

    // Draws the button at its own position even while it is skipped in the tree.
    void DrawAtOwnPosition(Graphics* g);
    // The glow rises, holds, falls and holds, repeats times; speeds in pulse units (0 to 1) per
    // second. The glow's current value is kept.
    void StartPulse(int32_t repeats, float riseSpeed, float fallSpeed);
    // How far the label sinks: the down shift while over and down, the over shift while only one
    // of them, else 0.
    int32_t GetLabelShift() const;

    void SetGameFont(ImageFont* font) { gameFont = font; }
    ImageFont* GetGameFont() const { return gameFont; }
    void SetLabelOffset(float offsetX, float offsetY) {
        labelOffsetX = offsetX;
        labelOffsetY = offsetY;
    }
    // Multiplies the alpha of the pictures and the label.
    void SetAlphaFactor(float value) { alphaFactor = value; }
    float GetAlphaFactor() const { return alphaFactor; }
    // The tree then leaves the drawing to the owner (DrawAtOwnPosition).
    void SetSkipInTree(bool value) { skipInTree = value; }
    bool IsSkippedInTree() const { return skipInTree; }
    void SetLabelShifts(int32_t over, int32_t down) {
        overShift = over;
        downShift = down;
    }
    // Seconds the mouse has been over the visible button.
    float GetHoverTime() const { return hoverTime; }
    // The glow, 0 to 1.
    float GetPulseValue() const { return pulseValue; }
    void SetPulseHold(float seconds) { pulseHold = seconds; }

private:
    struct LabelPlace {
        int32_t x = 0;
        int32_t y = 0;
    };

    LabelPlace PlaceLabel();
    // The mouse position lies inside the inset rectangle (both in the parent's coordinates).
    bool MouseInside();
    void UpdatePulse();
    // The pictures of the state, not held down, and the glow over them.
    void DrawStatePictures(Graphics* g);
    void DrawState(Graphics* g, LarkImage* image, const Rect& rect, int32_t alpha);
    void DrawLabelText(Graphics* g, int32_t atX, int32_t atY);
    int32_t FactorAlpha(int32_t alpha) const;

    float labelOffsetX = 0;
    float labelOffsetY = 0;
    float alphaFactor = 1.0f;
    bool skipInTree = false;
    float pulseHold = 0.2f;
    float hoverTime = 0;
    int32_t overShift = 0;
    int32_t downShift = 1;
    ImageFont* gameFont = nullptr;
    float pulseRiseSpeed = 3.0f;
    float pulseFallSpeed = 3.0f;
    int32_t pulseRepeats = 0;
    float pulseValue = 0;
    bool pulseRising = false;
    bool pulseFalling = false;
    float pulseHoldTimer = 0;
    // The over state has been taken from the mouse position since the button last became
    // mouse-visible.
    bool overSynchronised = true;
};

}  // namespace Lark

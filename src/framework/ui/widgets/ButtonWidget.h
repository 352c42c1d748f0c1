#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/fonts/FontRef.h"
#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/Widget.h"

namespace Lark {

class ButtonListener;
class LarkFont;
class LarkImage;

// The push button: a label in a font, per-state images (normal, over, down, disabled) or
// per-state rectangles of the button image, an optional fade of the over image, and a listener
// told about presses, clicks, hovering and holding. Without a button image and a down image it
// draws a plain bevelled grey button. Images, fonts and the listener are not owned.
//
// Colours: 0 label, 1 label while over (and while pressed with images), 2 dark bevel edge,
// 3 light bevel edge, 4 bevel shadow, 5 face.
class ButtonWidget : public Widget {
public:
    // The default font (see SetFont), the default colours; the button has alpha.
    ButtonWidget(int32_t id, ButtonListener* listener);
    ~ButtonWidget() override;

    // A state drawn from its rectangle of the button image when the rectangle has a width, else
    // its own image.
    virtual void DrawButtonImage(Graphics* g, LarkImage* image, const Rect& rect, int32_t atX, int32_t atY);
    // Refers to the font without owning it; null gives the font cache's "arial.ttf" of the fonts
    // folder at size 12.
    virtual void SetFont(LarkFont* newFont);
    // Held with the mouse over it, and enabled.
    virtual bool IsButtonDown();

    // Held ticks while held with the mouse over it; the over image fades in while hovered and out
    // otherwise.
    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool value) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int32_t localX, int32_t localY) override;
    void MouseDownButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;
    // A release away from the button is no click.
    void MouseUpButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;

    // The image is set or the rectangle has a width.
    static bool HasStateImage(const LarkImage* image, const Rect& rect);

    int32_t GetId() const { return id; }
    const std::u16string& GetLabel() const { return label; }
    void SetLabel(const std::u16string& text);
    // 0 centred, 1 right-aligned, any other value left-aligned.
    void SetLabelJustification(int32_t value) { labelJustification = value; }
    LarkFont* GetFont() const { return font.Get(); }
    void SetButtonImage(LarkImage* image) { buttonImage = image; }
    LarkImage* GetButtonImage() const { return buttonImage; }
    void SetOverImage(LarkImage* image) { overImage = image; }
    void SetDownImage(LarkImage* image) { downImage = image; }
    void SetDisabledImage(LarkImage* image) { disabledImage = image; }
    LarkImage* GetDisabledImage() const { return disabledImage; }
    void SetNormalRect(const Rect& rect) { normalRect = rect; }
    void SetOverRect(const Rect& rect) { overRect = rect; }
    void SetDownRect(const Rect& rect) { downRect = rect; }
    void SetDisabledRect(const Rect& rect) { disabledRect = rect; }
    // Swaps the pressed and the unpressed looks.
    void SetInverted(bool value) { inverted = value; }
    // Nothing is drawn.
    void SetHidden(bool value) { hidden = value; }
    bool IsHidden() const { return hidden; }
    // The plain look draws only the label.
    void SetFrameHidden(bool value) { frameHidden = value; }
    void SetListener(ButtonListener* newListener) { listener = newListener; }
    // The blend of the over image over the normal one, 0 to 1 (other values are brought into
    // that range).
    double GetOverAlpha() const { return overAlpha; }
    void SetOverAlpha(double value);
    // Per update; a fade-out step of 0 drops the over image at once on leaving, a fade-in step of
    // 0 shows it at once on entering.
    void SetFadeSteps(double fadeOut, double fadeIn);

protected:
    int32_t id;
    std::u16string label;
    int32_t labelJustification = 0;
    FontRef font;
    LarkImage* buttonImage = nullptr;
    LarkImage* overImage = nullptr;
    LarkImage* downImage = nullptr;
    LarkImage* disabledImage = nullptr;
    Rect normalRect;
    Rect overRect;
    Rect downRect;
    Rect disabledRect;
    bool inverted = false;
    bool hidden = false;
    bool frameHidden = false;
    ButtonListener* listener;
    double overAlpha = 0;
    double fadeOutStep = 0;
    double fadeInStep = 0;

    // The plain look without its label: the face in colour 5 and the bevel in colours 2 to 4,
    // sunken when pressed; nothing when the frame is hidden.
    void DrawPlainFrame(Graphics* g, bool pressed);
    // The over state drawn in white tinted by the over alpha.
    void DrawFadedOver(Graphics* g, LarkImage* image, const Rect& rect, int32_t atX, int32_t atY);

private:
    // Whether entering or leaving changes the look.
    bool HoverChangesLook();
    void DrawPlain(Graphics* g, bool pressed, int32_t labelX, int32_t labelY);
    void DrawImages(Graphics* g, bool pressed, int32_t labelX, int32_t labelY);
};

}  // namespace Lark

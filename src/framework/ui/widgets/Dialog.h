#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/ui/fonts/FontRef.h"
#include "framework/ui/widgets/ButtonListener.h"
#include "framework/ui/widgets/Insets.h"
#include "framework/ui/widgets/Widget.h"

namespace Lark {

class DialogButton;
class DialogListener;
class LarkImage;

// The captions of the dialogs' own buttons, set at start-up.
extern std::u16string gDialogYes;
extern std::u16string gDialogNo;
extern std::u16string gDialogOk;
extern std::u16string gDialogCancel;

// A draggable, optionally modal box with a header line, word-wrapped body lines, a footer line
// and zero, one or two buttons of its own, kept by the widget manager under an integer id. Its
// buttons are top-level widgets beside it (positioned on the screen), entering and leaving the
// manager with it and kept just in front of it. A click on one of them that no dialog listener
// takes closes the dialog.
//
// Colours: 0 header, 1 body lines, 2 footer, 3 button label (the buttons' colour 0), 4 button
// label while over (their colour 1), 5 fill and 6 outline of the plain box.
class Dialog : public Widget, public ButtonListener {
public:
    static constexpr int32_t kYesButtonId = 1000;
    static constexpr int32_t kNoButtonId = 1001;
    static constexpr int32_t kNoResult = INT_MAX;

    // Button modes: 1 "YES" (1000) and "NO" (1001); 2 "OK" (1000) and "CANCEL" (1001); 3 one
    // button (1000) labelled with the footer; anything else no buttons. The images are not owned:
    // the component image is the nine-slice box behind the dialog (null: a plain box), the button
    // image the buttons' (its height is theirs; null: 24 pixels and black labels).
    Dialog(LarkImage* componentImage, LarkImage* buttonImage, int32_t id, bool isModal, const std::u16string& header,
           const std::u16string& lines, const std::u16string& footer, int32_t buttonMode);
    // Deletes its buttons. A dialog deleted while still open is dropped from the manager's ids.
    ~Dialog() override;

    virtual void SetButtonFont(LarkFont* buttonFont);
    // The Set...Font forms refer to a font without owning it; the ...FontRef forms share the
    // reference's cache entry.
    virtual void SetHeaderFont(LarkFont* headerFontValue);
    virtual void SetHeaderFontRef(const FontRef& reference);
    virtual void SetLinesFont(LarkFont* linesFontValue);
    virtual void SetLinesFontRef(const FontRef& reference);
    // The height the header, the lines wrapped to the width, the footer and the buttons need.
    virtual int32_t GetPreferredHeight(int32_t preferredWidth);
    virtual bool IsModal() { return isModal; }
    // The id of the button whose click a listener took; kNoResult before.
    virtual int32_t GetResult() { return result; }

    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void ZOrderChanged() override;
    void SetColor(int32_t index, const Color& color) override;
    // Also lays the buttons out along the bottom.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    // A single click of any button grabs the dialog; releasing lets go.
    void MouseDownButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;
    void MouseUpButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;
    // Moves the dialog with the grab point, at most 8 pixels past each edge of the manager, the
    // grab point staying 8 pixels inside the dialog.
    void MouseDrag(int32_t localX, int32_t localY) override;

    void ButtonPress(int32_t buttonId) override;
    void ButtonClicked(int32_t buttonId) override;

    int32_t GetId() const { return id; }
    void SetResult(int32_t value) { result = value; }
    void SetDialogListener(DialogListener* listener) { dialogListener = listener; }
    DialogButton* GetYesButton() const { return yesButton.get(); }
    DialogButton* GetNoButton() const { return noButton.get(); }
    LarkFont* GetHeaderFont() const { return headerFont.Get(); }
    LarkFont* GetLinesFont() const { return linesFont.Get(); }
    int32_t GetButtonHeight() const { return buttonHeight; }
    bool IsDragging() const { return dragging; }
    // Where the component image is drawn.
    void SetBackgroundInsets(const Insets& value) { backgroundInsets = value; }
    // Where the texts and buttons go, inside the background insets.
    void SetContentInsets(const Insets& value) { contentInsets = value; }
    void SetHeaderSpacing(int32_t value) { headerSpacing = value; }
    void SetButtonGap(int32_t value) { buttonGap = value; }
    void SetButtonSideMargin(int32_t value) { buttonSideMargin = value; }
    // Of the body lines: -1 left, 0 centred, 1 right.
    void SetLinesJustification(int32_t value) { linesJustification = value; }
    // Added to the lines font's line spacing.
    void SetLineSpacingOffset(int32_t value) { lineSpacingOffset = value; }

protected:
    DialogListener* dialogListener = nullptr;
    LarkImage* componentImage;
    std::unique_ptr<DialogButton> yesButton;
    std::unique_ptr<DialogButton> noButton;
    std::u16string header;
    std::u16string footer;
    std::u16string lines;
    int32_t buttonMode;
    FontRef headerFont;
    FontRef linesFont;
    int32_t linesJustification = 0;
    int32_t lineSpacingOffset = 0;
    int32_t buttonHeight;
    Insets backgroundInsets;
    Insets contentInsets{24, 24, 24, 24};
    int32_t headerSpacing = 10;
    bool dragging = false;
    int32_t dragAnchorX = 0;
    int32_t dragAnchorY = 0;
    int32_t id;
    bool isModal;
    int32_t result = kNoResult;
    int32_t buttonGap = 8;
    int32_t buttonSideMargin = 0;

    // The default fonts for those not set: the fonts folder's "arial.ttf" at 14 for the header,
    // 12 for the lines.
    void EnsureFonts();

private:
    void LayOutButtons();
    // Width of the lines' wrapping: the dialog's width inside both insets, less 4.
    int32_t LinesWidth(int32_t dialogWidth) const;
    int32_t LinesSpacing();
};

}  // namespace Lark

/*
 * Builds a dialog with its buttons, keeps them together on screen, and turns button events into
 * listener calls or into closing. The buttons are owned here but live in the manager as separate
 * widgets, so adding, removing, restacking, recolouring and resizing are each passed on to them by
 * hand. They report back through the ButtonListener calls at the end. Dragging keeps its state
 * between mouse events in a flag and a grab point relative to the dialog's corner.
 */
#include "framework/ui/widgets/Dialog.h"

#include <array>

#include "framework/app/LarkAppBase.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/DefaultFont.h"
#include "framework/ui/widgets/DialogButton.h"
#include "framework/ui/widgets/DialogListener.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

std::u16string gDialogYes = u"YES";
std::u16string gDialogNo = u"NO";
std::u16string gDialogOk = u"OK";
std::u16string gDialogCancel = u"CANCEL";

namespace {

// Pixels the dialog can be dragged past each edge of the manager, and the least distance of the
// grab point from the dialog's edges.
constexpr int32_t kDragMargin = 8;
constexpr int32_t kPlainButtonHeight = 24;

}  // namespace

Dialog::Dialog(LarkImage* componentImage, LarkImage* buttonImage, int32_t id, bool isModal,
               const std::u16string& header, const std::u16string& lines, const std::u16string& footer,
               int32_t buttonMode)
    : componentImage(componentImage),
      header(header),
      footer(footer),
      lines(lines),
      buttonMode(buttonMode),
      buttonHeight(buttonImage != nullptr ? buttonImage->GetHeight() : kPlainButtonHeight),
      id(id),
      isModal(isModal) {
    priority = 1;
    hasAlpha = true;
    hasTransparencies = true;
    // The modes that have a second button also have this one, so a null yesButton means no buttons
    // at all; GetPreferredHeight relies on that.
    if (buttonMode >= 1 && buttonMode <= 3) {
        yesButton = std::make_unique<DialogButton>(buttonImage, kYesButtonId, this);
        yesButton->SetLabel(buttonMode == 1 ? gDialogYes : buttonMode == 2 ? gDialogOk : footer);
    }
    if (buttonMode == 1 || buttonMode == 2) {
        noButton = std::make_unique<DialogButton>(buttonImage, kNoButtonId, this);
        noButton->SetLabel(buttonMode == 1 ? gDialogNo : gDialogCancel);
    }
    const Color buttonLabel = buttonImage != nullptr ? Color(255, 255, 255) : Color(0, 0, 0);
    const std::array<Color, 7> table = {
            Color(255, 255, 255),  // header
            Color(255, 255, 0),    // body lines
            Color(255, 255, 255),  // footer
            buttonLabel,           // button label
            buttonLabel,           // button label while over
            Color(80, 80, 80),     // box fill
            Color(255, 255, 255),  // box outline
    };
    // This must follow the creation of the buttons, because SetColor hands entries 3 and 4 on to
    // them and would otherwise find none. During construction the call reaches Dialog's own
    // SetColor, not an override in a derived class.
    for (size_t index = 0; index < table.size(); ++index) {
        SetColor(static_cast<int32_t>(index), table[index]);
    }
}

Dialog::~Dialog() {
    // The body of the destructor runs before the members are destroyed, so both buttons still
    // exist while the manager is told.
    if (manager != nullptr) {
        manager->ForgetDialog(this);
    }
}

void Dialog::SetButtonFont(LarkFont* buttonFont) {
    for (DialogButton* const button : {yesButton.get(), noButton.get()}) {
        if (button != nullptr) {
            button->SetFont(buttonFont);
        }
    }
}

void Dialog::SetHeaderFont(LarkFont* headerFontValue) {
    headerFont.SetRaw(headerFontValue);
}

void Dialog::SetHeaderFontRef(const FontRef& reference) {
    headerFont.Assign(reference);
}

void Dialog::SetLinesFont(LarkFont* linesFontValue) {
    linesFont.SetRaw(linesFontValue);
}

void Dialog::SetLinesFontRef(const FontRef& reference) {
    linesFont.Assign(reference);
}

// Called before both measuring and drawing, so that the two work with the same fonts. A font
// already set is kept; one that could not be loaded is tried again on the next call.
void Dialog::EnsureFonts() {
    if (headerFont.Get() == nullptr) {
        GetDefaultFont(headerFont, 14);
    }
    if (linesFont.Get() == nullptr) {
        GetDefaultFont(linesFont, 12);
    }
}

void Dialog::AddedToManager(WidgetManager* newManager) {
    Widget::AddedToManager(newManager);
    for (DialogButton* const button : {yesButton.get(), noButton.get()}) {
        if (button != nullptr) {
            // The manager gets a plain pointer while the unique_ptr keeps ownership, so
            // RemovedFromManager has to take the button out again.
            newManager->AddWidget(button);
        }
    }
}

void Dialog::RemovedFromManager(WidgetManager* oldManager) {
    Widget::RemovedFromManager(oldManager);
    for (DialogButton* const button : {yesButton.get(), noButton.get()}) {
        if (button != nullptr) {
            oldManager->RemoveWidget(button);
        }
    }
}

void Dialog::ZOrderChanged() {
    if (manager == nullptr) {
        return;
    }
    for (DialogButton* const button : {yesButton.get(), noButton.get()}) {
        if (button != nullptr) {
            manager->MoveInFront(button, this);
        }
    }
}

void Dialog::SetColor(int32_t index, const Color& color) {
    Widget::SetColor(index, color);
    if (index != 3 && index != 4) {
        return;
    }
    for (DialogButton* const button : {yesButton.get(), noButton.get()}) {
        if (button != nullptr) {
            // Dialog colour 3 becomes the button's colour 0, and 4 becomes its colour 1.
            button->SetColor(index - 3, color);
        }
    }
}

void Dialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    // The base call must come first, since LayOutButtons reads the position and size from the
    // widget's fields.
    Widget::Resize(newX, newY, newWidth, newHeight);
    LayOutButtons();
}

// Positions include the dialog's own x and y because the buttons are its siblings in the manager,
// not its children.
void Dialog::LayOutButtons() {
    const Insets& bg = backgroundInsets;
    const Insets& ct = contentInsets;
    const int32_t top = y + height - ct.bottom - bg.bottom - buttonHeight;
    const int32_t left = x + bg.left + ct.left;
    if (yesButton != nullptr && noButton != nullptr) {
        // With a width of 300, content insets of 24, a gap of 8 and no other insets or margin,
        // each button gets (300 - 48 - 8) / 2 = 122. The second starts at 24 + 122 + 8 = 154 and
        // ends at 276, exactly at the right inset. An odd remainder leaves one pixel free there.
        const int32_t buttonWidth =
                (width - 2 * buttonSideMargin - ct.right - bg.right - bg.left - ct.left - buttonGap) / 2;
        const int32_t yesX = left + buttonSideMargin;
        yesButton->Resize(yesX, top, buttonWidth, buttonHeight);
        noButton->Resize(yesX + buttonWidth + buttonGap, top, buttonWidth, buttonHeight);
    } else if (yesButton != nullptr) {
        yesButton->Resize(left, top, width - ct.right - bg.right - bg.left - ct.left, buttonHeight);
    }
}

void Dialog::UpdateF(float /*fraction*/) {
    MarkDirty();
}

void Dialog::MouseDownButton(int32_t localX, int32_t localY, int32_t /*button*/, int32_t clickCount) {
    // Other counts, such as the 2 of a double click, neither start a drag nor move the grab point
    // of a running one.
    if (clickCount != 1) {
        return;
    }
    if (gAppBase != nullptr) {
        gAppBase->SetCursor(2);
    }
    dragging = true;
    dragAnchorX = localX;
    dragAnchorY = localY;
}

void Dialog::MouseUpButton(int32_t /*localX*/, int32_t /*localY*/, int32_t /*button*/, int32_t /*clickCount*/) {
    // A release without a drag leaves the cursor alone, as no press here changed it.
    if (!dragging) {
        return;
    }
    if (gAppBase != nullptr) {
        gAppBase->SetCursor(0);
    }
    dragging = false;
}

namespace {

// The dialog's new position on one axis: the grab point under the mouse, at most the margin past
// either edge of the area.
int32_t DraggedPosition(int32_t local, int32_t position, int32_t anchor, int32_t size, int32_t area) {
    // The mouse position is relative to the dialog, so its distance from the grab point is how far
    // to move: at position 100, grabbed at 30 with the mouse now at 50, the result is 120.
    const int32_t moved = local + (position - anchor);
    if (moved < -kDragMargin) {
        return -kDragMargin;
    }
    // A size of 300 in an area of 800 allows positions up to 508.
    if (moved + size > area + kDragMargin) {
        return area - size + kDragMargin;
    }
    return moved;
}

// The grab point after the move, kept the margin inside the dialog.
int32_t ClampedAnchor(int32_t anchor, int32_t size) {
    if (anchor < kDragMargin) {
        return kDragMargin;
    }
    if (anchor > size - kDragMargin - 1) {
        return size - kDragMargin - 1;
    }
    return anchor;
}

}  // namespace

void Dialog::MouseDrag(int32_t localX, int32_t localY) {
    if (!dragging || manager == nullptr) {
        return;
    }
    const int32_t newX = DraggedPosition(localX, x, dragAnchorX, width, manager->GetWidth());
    const int32_t newY = DraggedPosition(localY, y, dragAnchorY, height, manager->GetHeight());
    // This needs the old x, so it must precede Move. It re-expresses the mouse position relative
    // to the new corner: unclamped, the anchor stays the same. With x 0, anchor 30 and mouse 10,
    // the dialog stops at -8 and the anchor becomes 18, so dragging back responds at once.
    dragAnchorX = ClampedAnchor(localX + x - newX, width);
    dragAnchorY = ClampedAnchor(localY + y - newY, height);
    Move(newX, newY);
}

void Dialog::ButtonPress(int32_t buttonId) {
    if (dialogListener != nullptr && (buttonId == kYesButtonId || buttonId == kNoButtonId)) {
        dialogListener->DialogButtonPress(id, buttonId);
    }
}

void Dialog::ButtonClicked(int32_t buttonId) {
    if (dialogListener != nullptr && (buttonId == kYesButtonId || buttonId == kNoButtonId)) {
        // Stored before the call so that the listener already sees it through GetResult. No member
        // is touched after the call.
        result = buttonId;
        dialogListener->DialogButtonClicked(id, buttonId);
    } else if (manager != nullptr) {
        manager->KillDialogById(id);
    }
}

}  // namespace Lark

/*
 * Holds the state and default behaviour that widgets share. Setters change a field, mark what has
 * to be redrawn and, where the mouse may now be over something else, have the manager test it
 * again. The manager is null while the widget is outside a managed tree, so each use of it is
 * guarded. Button codes arrive through MouseDown and MouseUp, which pass them on as a button and a
 * click count to hooks for subclasses.
 */
#include "framework/ui/widgets/Widget.h"

#include "framework/app/LarkAppBase.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

// Runs after the subclass's destructor, so virtual calls made on this widget during the removal
// reach Widget's versions. A subclass that must react to leaving the tree has to be removed before
// it is deleted.
Widget::~Widget() {
    if (parent != nullptr) {
        parent->RemoveWidget(this);
    }
}

void Widget::SetVisible(bool value) {
    if (visible == value) {
        return;
    }
    visible = value;
    if (visible) {
        MarkDirty();
    } else {
        // A hidden widget no longer paints its place, so the siblings there have to be marked as
        // well.
        MarkAreaDirty();
    }
    if (manager != nullptr) {
        manager->RefreshMouseOver();
    }
}

void Widget::SetColorsRGBA(std::span<const Color> rows) {
    colors.assign(rows.begin(), rows.end());
    MarkDirty();
}

void Widget::SetColorsRGB(std::span<const ColorRGB> rows) {
    colors.assign(rows.begin(), rows.end());
    MarkDirty();
}

void Widget::SetColor(int32_t index, const Color& color) {
    if (index < 0) {
        return;
    }
    const auto slot = static_cast<size_t>(index);
    if (slot >= colors.size()) {
        // Setting index 3 in an empty table makes entries 0 to 2 black.
        colors.resize(slot + 1, Color::Black);
    }
    colors[slot] = color;
    MarkDirty();
}

Color Widget::GetColorOr(int32_t index, const Color& fallback) {
    return index >= 0 && static_cast<size_t>(index) < colors.size() ? colors[static_cast<size_t>(index)] : fallback;
}

// The reference may point into the table, so it must not be kept across a call that changes the
// colours.
const Color& Widget::GetColor(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < colors.size() ? colors[static_cast<size_t>(index)] : Color::Black;
}

void Widget::SetDisabled(bool value) {
    if (disabled == value) {
        return;
    }
    disabled = value;
    if (disabled && manager != nullptr) {
        manager->ForgetWidget(this);
    }
    MarkDirty();
    if (!disabled && manager != nullptr && Contains(manager->GetLastMouseX(), manager->GetLastMouseY())) {
        manager->MousePosition(manager->GetLastMouseX(), manager->GetLastMouseY());
    }
}

void Widget::ShowHandCursor(bool value) {
    if (manager != nullptr && gAppBase != nullptr) {
        gAppBase->SetCursor(value ? 1 : 0);
    }
}

void Widget::ResizeToRect(const Rect& rect) {
    Resize(rect.x, rect.y, rect.width, rect.height);
}

void Widget::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    if (x == newX && y == newY && width == newWidth && height == newHeight) {
        return;
    }
    // Has to come before the fields change, as it works from the old rectangle.
    MarkAreaDirty();
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    MarkDirty();
    if (manager != nullptr) {
        manager->RefreshMouseOver();
    }
}

void Widget::Move(int32_t newX, int32_t newY) {
    Resize(newX, newY, width, height);
}

void Widget::DrawOverlayWithPriority(Graphics* g, int32_t /*overlayPriority*/) {
    DrawOverlay(g);
}

// An override has to call this, or HasFocus keeps its old answer.
void Widget::GotFocus() {
    hasFocus = true;
}

void Widget::LostFocus() {
    hasFocus = false;
}

void Widget::KeyDown(int32_t key) {
    if (key != kKeyTab || manager == nullptr) {
        return;
    }
    const bool shift = manager->IsKeyDown(kKeyLeftShift) || manager->IsKeyDown(kKeyRightShift);
    Widget* const neighbour = shift ? tabPrevious : tabNext;
    if (neighbour != nullptr) {
        manager->SetFocus(neighbour);
    }
}

namespace {

// The manager's button code as a button (0 left, 1 right, 2 middle) and a click count: 3 is the
// middle button once, a negative code the right button -code times, any other code the left
// button code times.
struct Press {
    int32_t button;
    int32_t clickCount;
};

Press PressOfCode(int32_t code) {
    // Tested first, since 3 would otherwise count as a triple left click; -2 gives the right
    // button twice.
    if (code == 3) {
        return Press{2, 1};
    }
    return code < 0 ? Press{1, -code} : Press{0, code};
}

}  // namespace

// An override that handles the code itself, as Slider's does, gets no MouseDownButton.
void Widget::MouseDown(int32_t localX, int32_t localY, int32_t code) {
    const Press press = PressOfCode(code);
    MouseDownButton(localX, localY, press.button, press.clickCount);
}

void Widget::MouseUp(int32_t localX, int32_t localY, int32_t code) {
    MouseUpAt(localX, localY);
    const Press press = PressOfCode(code);
    MouseUpButton(localX, localY, press.button, press.clickCount);
}

int32_t Widget::GetDigitCount(int32_t value) {
    int32_t digits = 1;
    // 250 goes to 25 and then to 2, giving 3 digits; a negative value skips the loop.
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

bool Widget::Contains(int32_t pointX, int32_t pointY) {
    return pointX >= x && pointX < x + width && pointY >= y && pointY < y + height;
}

// In the parent's coordinates, like x and y.
Rect Widget::GetInsetRect() {
    return Rect{x + insets.left, y + insets.top, width - insets.left - insets.right,
                height - insets.top - insets.bottom};
}

void Widget::QueueOverlay(int32_t overlayPriority) {
    if (manager != nullptr) {
        manager->QueueOverlay(this, overlayPriority);
    }
}

// Links one way only: each neighbour needs its own call to lead back here.
void Widget::SetTabNeighbours(Widget* previous, Widget* next) {
    tabPrevious = previous;
    tabNext = next;
}

}  // namespace Lark

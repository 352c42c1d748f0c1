/*
 * Turns pointer, button, wheel and key input into calls on widgets. Pointer input goes through
 * FindWidgetAt, and MousePosition compares the result with overWidget to send leave, enter and
 * move calls. A press stores its widget in lastDownWidget, which then gets the drags and releases
 * wherever the pointer is, until the buttons are up or another press replaces it. Handlers may
 * change the widget tree, so shared state is stored before a handler runs and read again
 * afterwards.
 */
#include <iterator>

#include "framework/ui/widgets/Widget.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

// Walks the children from last to first, so the one drawn on top wins, and asks a child's
// descendants before the child itself. They are tried even when the point is outside the child's
// rectangle or the child is not mouseVisible. localX and localY are written only on a hit: a point
// at (120, 80) over a child at (100, 50) gives (20, 30).
Widget* WidgetManager::HitTest(WidgetContainer& container, int32_t flags, int32_t pointX, int32_t pointY,
                               int32_t& localX, int32_t& localY) {
    flags = container.flagModifiers.Apply(flags);
    bool behindModal = false;
    for (auto position = container.children.rbegin(); position != container.children.rend(); ++position) {
        Widget* const child = *position;
        int32_t childFlags = child->flagModifiers.Apply(flags);
        if (behindModal) {
            childFlags = belowModal.Apply(childFlags);
        }
        if ((childFlags & WidgetFlags::Mouse) != 0 && child->visible) {
            const int32_t childX = pointX - child->x;
            const int32_t childY = pointY - child->y;
            if (Widget* const found = HitTest(*child, childFlags, childX, childY, localX, localY)) {
                return found;
            }
            // The rectangle is in the container's coordinates, the finer test in the child's own.
            if (child->mouseVisible && child->GetInsetRect().Contains(pointX, pointY) &&
                child->AcceptsPoint(childX, childY)) {
                localX = childX;
                localY = childY;
                return child;
            }
        }
        // Set after the modal base has been tested, so it and the siblings in front keep their
        // flags and only those behind go through belowModal.
        if (child == baseModalWidget) {
            behindModal = true;
        }
    }
    return nullptr;
}

// A disabled widget gives null instead of the widget behind it, so it still blocks the pointer.
Widget* WidgetManager::FindWidgetAt(int32_t pointX, int32_t pointY, int32_t& localX, int32_t& localY) {
    Widget* const found = HitTest(*this, widgetFlags, pointX, pointY, localX, localY);
    return found != nullptr && !found->disabled ? found : nullptr;
}

// Tests the last pointer position again without new input, which catches widgets that changed
// under a still pointer. During a press it can only take the over state away, not give it.
void WidgetManager::RefreshMouseOver() {
    if (lastDownWidget != nullptr) {
        int32_t localX = 0;
        int32_t localY = 0;
        if (overWidget != nullptr && FindWidgetAt(lastMouseX, lastMouseY, localX, localY) != lastDownWidget) {
            LeaveOverWidget();
        }
    } else if (mouseSeen) {
        MousePosition(lastMouseX, lastMouseY);
    }
}

void WidgetManager::MousePosition(int32_t mouseX, int32_t mouseY) {
    // A repeat of the same position over the same widget sends no move.
    const bool moved = mouseX != lastMouseX || mouseY != lastMouseY;
    lastMouseX = mouseX;
    lastMouseY = mouseY;
    int32_t localX = 0;
    int32_t localY = 0;
    Widget* const found = FindWidgetAt(mouseX, mouseY, localX, localY);
    if (found != overWidget) {
        if (overWidget != nullptr) {
            LeaveOverWidget();
        }
        overWidget = found;
        if (found != nullptr) {
            EnterWidget(found);
            // Entering may have detached it.
            if (found == overWidget) {
                found->MouseMove(localX, localY);
            }
        }
    } else if (found != nullptr && moved) {
        found->MouseMove(localX, localY);
    }
}

bool WidgetManager::MouseMove(int32_t mouseX, int32_t mouseY) {
    if (downButtons != 0) {
        MouseDrag(mouseX, mouseY);
    } else {
        mouseSeen = true;
        MousePosition(mouseX, mouseY);
    }
    return true;
}

void WidgetManager::MouseDrag(int32_t mouseX, int32_t mouseY) {
    mouseSeen = true;
    lastMouseX = mouseX;
    lastMouseY = mouseY;
    if (overWidget != nullptr && overWidget != lastDownWidget) {
        LeaveOverWidget();
    }
    if (lastDownWidget == nullptr) {
        return;
    }
    // Relative to the widget even outside it: a widget at (100, 50) and a pointer at (90, 70) give
    // (-10, 20).
    const Point position = lastDownWidget->GetAbsPos();
    lastDownWidget->MouseDrag(mouseX - position.x, mouseY - position.y);
    int32_t localX = 0;
    int32_t localY = 0;
    // Looked up after the drag handler, which may have moved the widget or ended the press. The
    // null check below keeps a null hit from matching a null press.
    Widget* const found = FindWidgetAt(mouseX, mouseY, localX, localY);
    // While a button is held only the widget that got the press can be the over widget.
    if (lastDownWidget != nullptr && found == lastDownWidget) {
        if (overWidget == nullptr) {
            overWidget = found;
            EnterWidget(found);
        }
    } else if (overWidget != nullptr) {
        LeaveOverWidget();
    }
}

// Each button has one bit in downButtons: any negative code gives 2, code 3 gives 4 and the rest
// 1, so codes 1 and 3 held together make 5.
int32_t WidgetManager::ButtonBit(int32_t code) {
    if (code < 0) {
        return 2;
    }
    return code == 3 ? 4 : 1;
}

bool WidgetManager::MouseDown(int32_t mouseX, int32_t mouseY, int32_t code) {
    // The widget is entered before it is pressed, and the lookup is repeated because entering may
    // have changed the tree.
    MousePosition(mouseX, mouseY);
    int32_t localX = 0;
    int32_t localY = 0;
    Widget* const found = FindWidgetAt(mouseX, mouseY, localX, localY);
    downButtons |= ButtonBit(code);
    // Stored before SetFocus, so that a detach during the focus change shows in the comparison
    // below.
    lastDownWidget = found;
    if (found == nullptr) {
        return true;
    }
    if (found->WantsFocus()) {
        SetFocus(found);
        // Taking the focus may have detached it.
        if (found != lastDownWidget) {
            return true;
        }
    }
    found->isDown = true;
    found->MouseDown(localX, localY, code);
    return true;
}

bool WidgetManager::MouseUp(int32_t mouseX, int32_t mouseY, int32_t code) {
    const int32_t bit = ButtonBit(code);
    if (lastDownWidget != nullptr && (downButtons & bit) != 0) {
        downButtons &= ~bit;
        Widget* const widget = lastDownWidget;
        // From 5, code 3 leaves 1 and keeps lastDownWidget; code 1 then leaves 0 and clears it.
        // This comes before the handler runs, hence the local copy.
        if (downButtons == 0) {
            lastDownWidget = nullptr;
        }
        widget->isDown = false;
        // In the widget's own coordinates, as the press and the drag are.
        const Point position = widget->GetAbsPos();
        widget->MouseUp(mouseX - position.x, mouseY - position.y, code);
    } else {
        downButtons &= ~bit;
    }
    // Run last, so the over widget is brought up to date with what the release handler changed.
    MousePosition(mouseX, mouseY);
    return true;
}

// Sends the releases for a button mask at the last pointer position, reversing ButtonBit: 6 gives
// code -1, then 3. It leaves downButtons and lastDownWidget to the caller.
void WidgetManager::SendMouseUps(Widget* widget, int32_t buttons) {
    static constexpr struct {
        int32_t bit;
        int32_t code;
    } kButtons[] = {{1, 1}, {2, -1}, {4, 3}};
    for (const auto& button : kButtons) {
        if ((buttons & button.bit) != 0) {
            widget->isDown = false;
            // Read for each button, since the release before it may have moved the widget.
            const Point position = widget->GetAbsPos();
            widget->MouseUp(lastMouseX - position.x, lastMouseY - position.y, button.code);
        }
    }
}

// The focus widget takes the wheel even when the pointer is over another one.
bool WidgetManager::MouseWheel(int32_t notches) {
    if (focusWidget != nullptr) {
        focusWidget->MouseWheel(notches);
    } else if (overWidget != nullptr) {
        overWidget->MouseWheel(notches);
    }
    return true;
}

bool WidgetManager::KeyDown(int32_t key) {
    // Keys outside the table are not recorded but still reach the focus widget.
    if (key >= 0 && key < kKeyTableSize) {
        keyTable[static_cast<size_t>(key)] = true;
    }
    if (focusWidget != nullptr) {
        focusWidget->KeyDown(key);
    }
    return true;
}

bool WidgetManager::KeyUp(int32_t key) {
    // Cleared whichever widget has the focus, so a key does not stay held when the focus moves
    // between press and release.
    if (key >= 0 && key < kKeyTableSize) {
        keyTable[static_cast<size_t>(key)] = false;
    }
    if (focusWidget != nullptr) {
        focusWidget->KeyUp(key);
    }
    return true;
}

bool WidgetManager::KeyChar(char16_t character) {
    if (focusWidget != nullptr) {
        focusWidget->KeyChar(character);
    }
    return true;
}

}  // namespace Lark

/*
 * Keeps the state at the root of the widget tree: the flag sets each pass starts with, the focus,
 * over and last-down widgets, and the stack of modal roots. Widgets are told of a loss through
 * callbacks that may call back into the manager, so the pointer concerned is cleared before its
 * widget is told. Pushing a modal root saves what was in force, and popping restores it through
 * the same SetModalRoot.
 */
#include "framework/ui/widgets/WidgetManager.h"

#include <climits>

#include "framework/ui/widgets/Widget.h"

namespace Lark {

WidgetManager::WidgetManager(LarkAppBase* application) : application(application), lowestQueuedPriority(INT_MAX) {
    // The root is its own manager, so the traversals, which stop at a null manager, run on it as
    // well.
    manager = this;
}

WidgetManager::~WidgetManager() {
    DropManager(*this);
}

void WidgetManager::DropManager(WidgetContainer& container) {
    for (Widget* const child : container.children) {
        child->manager = nullptr;
        DropManager(*child);
    }
}

void WidgetManager::Resize(const Rect& newScreenRect, const Rect& newMouseRect) {
    // The margin counts on both sides: x 100 and width 800 give 1000.
    width = newScreenRect.width + 2 * newScreenRect.x;
    height = newScreenRect.height + 2 * newScreenRect.y;
    screenRect = newScreenRect;
    mouseRect = newMouseRect;
}

ModalFlags WidgetManager::MakeModalFlags() const {
    ModalFlags flags;
    flags.aboveModal = widgetFlags;
    // With the default flags 0x3D, a modifier removing Mouse and Focus (0x30) leaves 0x0D: update,
    // draw and clip.
    flags.belowModal = belowModal.Apply(widgetFlags);
    flags.reached = baseModalWidget == nullptr;
    return flags;
}

bool WidgetManager::UpdateWidgets() {
    ++updateCounter;
    // Marks this count as seen by the root itself, so UpdateTree skips the root's Update, which
    // would raise the counter a second time.
    lastUpdateCountSeen = updateCounter;
    ModalFlags flags = MakeModalFlags();
    UpdateTree(flags);
    return dirty;
}

void WidgetManager::UpdateWidgetsF(float fraction) {
    ModalFlags flags = MakeModalFlags();
    UpdateTreeF(flags, fraction);
}

bool WidgetManager::IsKeyDown(int32_t key) const {
    return key >= 0 && key < kKeyTableSize && keyTable[static_cast<size_t>(key)];
}

void WidgetManager::SetFocus(Widget* widget) {
    if (widget == focusWidget) {
        return;
    }
    Widget* const oldFocus = focusWidget;
    focusWidget = nullptr;
    if (oldFocus != nullptr) {
        oldFocus->LostFocus();
    }
    // Tested after LostFocus, since that call may have detached the widget.
    if (widget != nullptr && widget->manager == this) {
        focusWidget = widget;
        widget->GotFocus();
    }
}

void WidgetManager::LeaveOverWidget() {
    Widget* const widget = overWidget;
    overWidget = nullptr;
    widget->isOver = false;
    widget->MouseLeave();
    if (widget->handCursor) {
        widget->ShowHandCursor(false);
    }
}

void WidgetManager::EnterWidget(Widget* widget) {
    widget->isOver = true;
    widget->MouseEnter();
    if (widget->handCursor) {
        widget->ShowHandCursor(true);
    }
}

void WidgetManager::ReleaseLastDownWidget() {
    Widget* const widget = lastDownWidget;
    // Copied because both fields are reset before the mouse ups go out.
    const int32_t buttons = downButtons;
    lastDownWidget = nullptr;
    downButtons = 0;
    SendMouseUps(widget, buttons);
}

void WidgetManager::ForgetWidget(Widget* widget) {
    if (widget == nullptr) {
        return;
    }
    if (widget == overWidget) {
        LeaveOverWidget();
    }
    if (widget == lastDownWidget) {
        ReleaseLastDownWidget();
    }
    if (widget == focusWidget) {
        focusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == baseModalWidget) {
        // The belowModal modifiers stay set, but without a base modal widget passes start with
        // reached true and use the upper set.
        baseModalWidget = nullptr;
    }
}

void WidgetManager::ClearModalReferences(Widget* widget) {
    // The entry's own widget is left in place, because PopModalRoot still has to match it after
    // the widget was removed.
    for (ModalState& state : modalStack) {
        if (state.previousBaseModal == widget) {
            state.previousBaseModal = nullptr;
        }
        if (state.previousFocus == widget) {
            state.previousFocus = nullptr;
        }
    }
}

void WidgetManager::PushModalRoot(Widget* widget, const FlagModifiers& modifiers) {
    // Saved first, because SetModalRoot may take the focus away.
    modalStack.push_back(ModalState{widget, baseModalWidget, focusWidget, belowModal});
    SetModalRoot(widget, modifiers);
}

void WidgetManager::PopModalRoot(Widget* widget) {
    if (modalStack.empty() || modalStack.back().widget != widget) {
        return;
    }
    // Say A was opened, then B over it, and A has left the tree: B's entry has a null previous
    // root, so popping B also unwinds A's entry and restores the modifiers from before A.
    while (true) {
        // The entry is found again by its place: what its restoration calls may push more.
        const size_t index = modalStack.size() - 1;
        const ModalState entry = modalStack[index];
        // An entry whose previous root has left the tree hands on to the entry beneath it.
        const bool keepGoing = entry.previousBaseModal == nullptr && modalStack.size() > 1;
        SetModalRoot(entry.previousBaseModal, entry.previousBelowModal);
        // A focus that survived SetModalRoot or was set during it wins over the remembered one.
        if (focusWidget == nullptr && entry.previousFocus != nullptr) {
            focusWidget = entry.previousFocus;
            focusWidget->GotFocus();
        }
        // The calls above may also have shortened the stack.
        if (index < modalStack.size()) {
            modalStack.erase(modalStack.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (!keepGoing || modalStack.empty()) {
            return;
        }
    }
}

void WidgetManager::SetModalRoot(Widget* widget, const FlagModifiers& modifiers) {
    baseModalWidget = widget;
    belowModal = modifiers;
    // The new root is already in place here, so leave and mouse-up handlers see it.
    if ((modifiers.remove & WidgetFlags::Mouse) != 0) {
        if (overWidget != nullptr && IsBelow(overWidget, widget)) {
            LeaveOverWidget();
        }
        if (lastDownWidget != nullptr && IsBelow(lastDownWidget, widget)) {
            ReleaseLastDownWidget();
        }
    }
    if ((modifiers.remove & WidgetFlags::Focus) != 0 && focusWidget != nullptr && IsBelow(focusWidget, widget)) {
        Widget* const oldFocus = focusWidget;
        focusWidget = nullptr;
        oldFocus->LostFocus();
    }
}

}  // namespace Lark

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "framework/ui/graphics/Rect.h"
#include "framework/ui/widgets/ModalState.h"
#include "framework/ui/widgets/WidgetContainer.h"
#include "framework/ui/widgets/WidgetFlags.h"

namespace Lark {

class Dialog;
class LarkAppBase;
class Widget;

// The root of the widget tree and its single entry point for input, updating and drawing. It
// decides which widget is under the mouse (the over widget), which keeps the mouse while a button
// is held (the last-down widget), which has the keyboard focus, how a modal widget cuts the
// widgets behind it off, which top-level widgets are redrawn and when queued overlays are drawn;
// it keeps the open dialogs by id. It never deletes a widget itself: killed dialogs go to the
// application's deferred deletion.
//
// Input positions are window pixels; mouse button codes are 1 left, -1 right, 3 middle, 2 and
// -2 left and right double click. Every input call returns true.
class WidgetManager : public WidgetContainer {
public:
    // The modifiers AddDialog gives a modal dialog: the widgets behind it still update and draw
    // but get no mouse input and lose the focus.
    static constexpr FlagModifiers kDefaultBelowModal{0, WidgetFlags::Mouse | WidgetFlags::Focus};
    static constexpr int32_t kKeyTableSize = 255;

    explicit WidgetManager(LarkAppBase* application);
    // The widgets still in the tree are detached silently (no widget is told): they keep no
    // pointer to the manager or to it as their parent.
    ~WidgetManager() override;

    // The manager's size becomes the screen rectangle's width + 2 x its x by height + 2 x its y;
    // drawing is offset by the screen rectangle's corner.
    void Resize(const Rect& newScreenRect, const Rect& newMouseRect);
    // One update step over the tree; the manager's own Update never runs. Returns the manager's
    // dirty flag.
    bool UpdateWidgets();
    void UpdateWidgetsF(float fraction);
    // Draws the dirty top-level widgets, then every overlay still queued; true when a top-level
    // widget was drawn.
    bool DrawWidgets(Graphics* g);

    bool MouseMove(int32_t mouseX, int32_t mouseY);
    bool MouseDown(int32_t mouseX, int32_t mouseY, int32_t code);
    bool MouseUp(int32_t mouseX, int32_t mouseY, int32_t code);
    // To the focus widget, else the over widget.
    bool MouseWheel(int32_t notches);
    // The key table keeps codes 0 to 254; every code goes on to the focus widget.
    bool KeyDown(int32_t key);
    bool KeyUp(int32_t key);
    bool KeyChar(char16_t character);

    // A widget attached to this manager becomes the focus; anything else leaves no focus.
    void SetFocus(Widget* widget) override;
    // The widget under the point and the point in its own coordinates; null when none, or when the
    // widget found is disabled.
    Widget* FindWidgetAt(int32_t pointX, int32_t pointY, int32_t& localX, int32_t& localY);
    // After a widget moved, resized, appeared or was enabled.
    void RefreshMouseOver();
    // Takes the position as the mouse's and finds the over widget there (entered and told of the
    // move) without a button held.
    void MousePosition(int32_t mouseX, int32_t mouseY);
    // The widget stops being the over, last-down, focus and base modal widget (each with its
    // leave, mouse-up and focus-lost notice).
    void ForgetWidget(Widget* widget) override;
    // Every modal state that names the widget as its previous base modal or focus widget gets null
    // there; for widgets leaving the tree.
    void ClearModalReferences(Widget* widget);

    // Stores the dialog under the id and adds it to the tree, sized when its width is 0 and made
    // the modal root when it is modal. Another dialog open under the id is killed first; the same
    // dialog added again is left as it is.
    void AddDialog(int32_t id, Dialog* dialog);
    Dialog* GetDialog(int32_t id);
    int32_t GetDialogCount() const { return static_cast<int32_t>(dialogs.size()); }
    // False when no dialog has the id. The dialog leaves the map (a result of -1 becomes 0), with
    // removeWidget or deleteWidget also the tree, its modal root is popped, and with deleteWidget
    // it is handed to the application's deferred deletion.
    bool KillDialog(int32_t id, bool removeWidget, bool deleteWidget);
    bool KillDialogById(int32_t id);
    bool KillDialogInstance(Dialog* dialog);
    // Drops every id that holds the dialog; for a dialog deleted while still open.
    void ForgetDialog(Dialog* dialog);

    // Remembers the current modal root, focus and modifiers, then sets the new root.
    void PushModalRoot(Widget* widget, const FlagModifiers& modifiers);
    // Only when the widget is on top of the stack: brings back what was in force before it,
    // unwinding through entries whose previous root has left the tree.
    void PopModalRoot(Widget* widget);
    // The widget becomes the base modal widget. With Mouse removed, an over or last-down widget
    // behind it is let go; with Focus removed, a focus widget behind it loses the focus.
    void SetModalRoot(Widget* widget, const FlagModifiers& modifiers);

    void QueueOverlay(Widget* widget, int32_t overlayPriority);
    // Draws the queued overlays lowest priority first (in queue order within a priority) while
    // their priority is below the limit; overlays queued meanwhile are drawn too.
    void DrawQueuedOverlays(int32_t limit);

    // The flag sets a traversal started now begins with.
    ModalFlags MakeModalFlags() const;

    LarkAppBase* GetApplication() const { return application; }
    Graphics* GetCurrentGraphics() const { return currentGraphics; }
    Widget* GetFocusWidget() const { return focusWidget; }
    Widget* GetLastDownWidget() const { return lastDownWidget; }
    Widget* GetOverWidget() const { return overWidget; }
    Widget* GetBaseModalWidget() const { return baseModalWidget; }
    const FlagModifiers& GetBelowModalModifiers() const { return belowModal; }
    const std::vector<ModalState>& GetModalStack() const { return modalStack; }
    const Rect& GetScreenRect() const { return screenRect; }
    const Rect& GetMouseRect() const { return mouseRect; }
    bool IsMouseSeen() const { return mouseSeen; }
    int32_t GetLastMouseX() const { return lastMouseX; }
    int32_t GetLastMouseY() const { return lastMouseY; }
    // Bits 1 left, 2 right, 4 middle.
    int32_t GetDownButtons() const { return downButtons; }
    // False for codes outside the table.
    bool IsKeyDown(int32_t key) const;
    int32_t GetWidgetFlags() const { return widgetFlags; }
    void SetWidgetFlags(int32_t flags) { widgetFlags = flags; }
    int32_t GetLowestQueuedPriority() const { return lowestQueuedPriority; }

private:
    struct QueuedOverlay {
        Widget* widget;
        int32_t priority;
        bool drawn;
    };

    // The search behind FindWidgetAt: front-most first, a descendant before its ancestor.
    Widget* HitTest(WidgetContainer& container, int32_t flags, int32_t pointX, int32_t pointY, int32_t& localX,
                    int32_t& localY);
    void MouseDrag(int32_t mouseX, int32_t mouseY);
    void EnterWidget(Widget* widget);
    // Clears the over widget, then tells it.
    void LeaveOverWidget();
    // Clears the last-down widget and the down buttons, then sends it the mouse ups.
    void ReleaseLastDownWidget();
    void SendMouseUps(Widget* widget, int32_t buttons);
    static int32_t ButtonBit(int32_t code);
    // Clears the manager of every widget of the subtree without telling any of them.
    static void DropManager(WidgetContainer& container);

    LarkAppBase* application;
    Graphics* currentGraphics = nullptr;
    std::vector<QueuedOverlay> overlays;
    int32_t lowestQueuedPriority;
    Widget* focusWidget = nullptr;
    Widget* lastDownWidget = nullptr;
    Widget* overWidget = nullptr;
    Widget* baseModalWidget = nullptr;
    FlagModifiers belowModal;
    std::vector<ModalState> modalStack;
    Rect screenRect;
    Rect mouseRect;
    bool mouseSeen = false;
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
    int32_t downButtons = 0;
    std::array<bool, kKeyTableSize> keyTable{};
    int32_t widgetFlags = WidgetFlags::Default;
    std::map<int32_t, Dialog*> dialogs;
};

}  // namespace Lark

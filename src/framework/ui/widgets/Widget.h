#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/core/Color.h"
#include "framework/ui/widgets/Insets.h"
#include "framework/ui/widgets/WidgetContainer.h"

namespace Lark {

// A node of the widget tree that can be shown, enabled, focused and hit by the mouse: it adds
// the colour table, the insets of the hit rectangle, the Tab neighbours and the input hooks that
// the widget manager calls. Hook positions are local to the widget. Every hook does nothing by
// default.
class Widget : public WidgetContainer {
public:
    // Engine key codes the widgets read.
    static constexpr int32_t kKeyLeftShift = 5;
    static constexpr int32_t kKeyRightShift = 6;
    static constexpr int32_t kKeyLeftControl = 8;
    static constexpr int32_t kKeyRightControl = 9;
    static constexpr int32_t kKeyTab = 23;

    Widget() = default;
    // A widget still in the tree leaves it first: its parent unlinks it and the manager forgets
    // it and its subtree. Its children are not deleted.
    ~Widget() override;

    virtual void ZOrderChanged() {}
    // Marks the widget (or, when hiding, its area) dirty and has the manager test the mouse again.
    virtual void SetVisible(bool value);
    // Replace the table with the rows (alpha 255 for RGB rows), then mark the widget dirty.
    virtual void SetColorsRGBA(std::span<const Color> rows);
    virtual void SetColorsRGB(std::span<const ColorRGB> rows);
    // Grows the table to index + 1 when needed, new entries opaque black; a negative index is
    // ignored.
    virtual void SetColor(int32_t index, const Color& color);
    // The entry, or the fallback when the table has none at that index.
    virtual Color GetColorOr(int32_t index, const Color& fallback);
    // The entry, or opaque black when the table has none at that index.
    virtual const Color& GetColor(int32_t index);
    // A widget being disabled is forgotten by the manager (over, down and focus); one being
    // enabled under the mouse has the manager handle the mouse position again.
    virtual void SetDisabled(bool value);
    // Asks the application for cursor 1 (true) or 0 (false) while attached.
    virtual void ShowHandCursor(bool value);
    virtual void ResizeToRect(const Rect& rect);
    // Nothing when unchanged. Marks the old area and the new widget dirty, then has the manager
    // test the mouse again.
    virtual void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight);
    // Resize keeping the size.
    virtual void Move(int32_t newX, int32_t newY);
    virtual bool WantsFocus() { return wantsFocus; }
    virtual void DrawOverlayWithPriority(Graphics* g, int32_t overlayPriority);
    virtual void DrawOverlay(Graphics* /*g*/) {}
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char16_t /*character*/) {}
    // Tab moves the focus to the Tab-next widget, or with either shift key held to the
    // Tab-previous one; other keys are ignored.
    virtual void KeyDown(int32_t key);
    virtual void KeyUp(int32_t /*key*/) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int32_t /*x*/, int32_t /*y*/) {}
    // button: 0 left, 1 right, 2 middle.
    virtual void MouseDownButton(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clickCount*/) {}
    // Maps the manager's button code: 3 the middle button once, a negative code the right button
    // -code times, any other code the left button code times (2 is a double click).
    virtual void MouseDown(int32_t localX, int32_t localY, int32_t code);
    virtual void MouseUpButton(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clickCount*/) {}
    // MouseUpAt, then MouseUpButton with the mapping of MouseDown.
    virtual void MouseUp(int32_t localX, int32_t localY, int32_t code);
    virtual void MouseUpAt(int32_t /*x*/, int32_t /*y*/) {}
    virtual void MouseDrag(int32_t /*x*/, int32_t /*y*/) {}
    virtual void MouseWheel(int32_t /*notches*/) {}
    // Whether a point inside the rectangle (local coordinates) belongs to the widget; a refused
    // point goes to the widgets behind it.
    virtual bool AcceptsPoint(int32_t /*localX*/, int32_t /*localY*/) { return true; }
    // Decimal digits of a non-negative value; 1 for a negative one.
    virtual int32_t GetDigitCount(int32_t value);
    // The point, in the parent's coordinates, lies in [x, x + width) x [y, y + height).
    virtual bool Contains(int32_t pointX, int32_t pointY);
    // The rectangle shrunk by the insets.
    virtual Rect GetInsetRect();

    // Has the manager call DrawOverlayWithPriority after the tree (or before a widget of a higher
    // priority) is drawn; called from Draw.
    void QueueOverlay(int32_t overlayPriority);

    bool IsVisible() const { return visible; }
    bool IsMouseVisible() const { return mouseVisible; }
    void SetMouseVisible(bool value) { mouseVisible = value; }
    bool IsDisabled() const { return disabled; }
    bool HasFocus() const { return hasFocus; }
    bool IsDown() const { return isDown; }
    bool IsOver() const { return isOver; }
    bool HasTransparencies() const { return hasTransparencies; }
    void SetHasTransparencies(bool value) { hasTransparencies = value; }
    const std::vector<Color>& GetColors() const { return colors; }
    const Insets& GetInsets() const { return insets; }
    void SetInsets(const Insets& value) { insets = value; }
    bool HasHandCursor() const { return handCursor; }
    // The widget asks for the hand cursor while the mouse is over it.
    void SetHandCursor(bool value) { handCursor = value; }
    // A mouse down on the widget makes it the focus widget.
    void SetWantsFocus(bool value) { wantsFocus = value; }
    Widget* GetTabPrevious() const { return tabPrevious; }
    Widget* GetTabNext() const { return tabNext; }
    // Not owned.
    void SetTabNeighbours(Widget* previous, Widget* next);

protected:
    bool visible = true;
    bool mouseVisible = true;
    bool disabled = false;
    bool hasFocus = false;
    bool isDown = false;
    bool isOver = false;
    bool hasTransparencies = false;
    std::vector<Color> colors;
    Insets insets;
    bool handCursor = false;
    bool wantsFocus = false;
    Widget* tabPrevious = nullptr;
    Widget* tabNext = nullptr;

private:
    friend class WidgetManager;
};

}  // namespace Lark

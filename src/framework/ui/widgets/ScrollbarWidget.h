#pragma once

#include <cstdint>
#include <memory>

#include "framework/ui/widgets/ButtonListener.h"
#include "framework/ui/widgets/Widget.h"

namespace Lark {

class ScrollListener;
class ScrollbuttonWidget;

// A vertical or horizontal scroll bar over the values 0 to maximum - page size: a track with a
// thumb as long as the page is of the maximum (at least 8 pixels) that can be dragged, paging by
// a press on the track before or after the thumb (repeated while held, until the thumb reaches
// the mouse), and two arrow buttons at its ends that step by 1 (repeated while held). It tells
// its listener of every value it is set to. With nothing to scroll (maximum not above the page
// size) it and its buttons are disabled, and hidden when it is asked to hide then.
//
// Geometry is in pixels along the bar; the track is the bar less the two square buttons. A bar
// too short for its buttons has a track of 0, and a thumb that fills the track cannot be
// dragged.
class ScrollbarWidget : public Widget, public ButtonListener {
public:
    // Ids of the arrow buttons.
    static constexpr int32_t kUpButtonId = 0;
    static constexpr int32_t kDownButtonId = 1;

    // Starts disabled, with its two disabled arrow buttons as children. The listener is not
    // owned.
    ScrollbarWidget(int32_t id, ScrollListener* listener);
    // Removes and deletes its buttons.
    ~ScrollbarWidget() override;

    // When set, the bar and its buttons are hidden at once; ClampValue shows them again when
    // there is something to scroll.
    virtual void SetHideWhenUnneeded(bool value);
    virtual void SetMaxValue(double value);
    virtual void SetPageSize(double value);
    // Tells the listener of the clamped value, even when it did not change.
    virtual void SetValue(double newValue);
    virtual void SetHorizontal(bool value);
    // Resizes the bar and lays its buttons out as squares at its ends.
    virtual void ResizeScrollbar(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight);
    // Within one of the last value.
    virtual bool AtBottom();
    virtual void GoToBottom();
    // A bevelled box.
    virtual void DrawThumb(Graphics* g, int32_t thumbX, int32_t thumbY, int32_t thumbWidth, int32_t thumbHeight);
    virtual int32_t GetTrackSize();
    // 0 when the maximum is below the page size.
    virtual int32_t GetThumbSize();
    // In pixels from the bar's start, past the up button.
    virtual int32_t GetThumbPosition();
    // Holds the value to 0 .. maximum - page size, enables or disables (and shows or hides) the
    // bar and its buttons, and tells the listener when the value changed.
    virtual void ClampValue();
    // Sets the value that puts the thumb's start at the pixel; nothing when the thumb fills the
    // track.
    virtual void SetThumbPosition(int32_t pixel);
    // -1 before the thumb, 1 after it, 0 on it (along the bar).
    virtual int32_t ThumbCompare(int32_t pointX, int32_t pointY);

    // Repeats the paging of a held press on the track.
    void Update() override;
    void Draw(Graphics* g) override;
    void MouseDownButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;
    void MouseUpButton(int32_t localX, int32_t localY, int32_t button, int32_t clickCount) override;
    void MouseDrag(int32_t localX, int32_t localY) override;
    // The arrow buttons' steps.
    void ButtonPress(int32_t buttonId) override;
    void ButtonHeldTick(int32_t buttonId) override;

    int32_t GetId() const { return id; }
    double GetValue() const { return value; }
    double GetMaxValue() const { return maxValue; }
    double GetPageSize() const { return pageSize; }
    bool IsHorizontal() const { return horizontal; }
    bool IsThumbDragging() const { return thumbDragging; }
    // 0 none, 1 towards 0, 2 towards the maximum.
    int32_t GetPagingMode() const { return pagingMode; }
    ScrollbuttonWidget* GetUpButton() const { return upButton.get(); }
    ScrollbuttonWidget* GetDownButton() const { return downButton.get(); }
    void SetListener(ScrollListener* newListener) { listener = newListener; }

protected:
    std::unique_ptr<ScrollbuttonWidget> upButton;
    std::unique_ptr<ScrollbuttonWidget> downButton;
    bool hideWhenUnneeded = false;
    int32_t id;
    double value = 0;
    double maxValue = 0;
    double pageSize = 0;
    bool horizontal = false;
    bool thumbDragging = false;
    int32_t thumbPositionAtGrab = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;
    int32_t pagingMode = 0;
    int32_t pagingCounter = 0;
    int32_t arrowCounter = 0;
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
    ScrollListener* listener;

private:
    // The arrow buttons' step: +1 for the down button, -1 for the up button.
    void StepArrow(int32_t buttonId);
    // One more page while the mouse is still on the paging side; paging ends once the thumb has
    // reached it.
    void RepeatPaging(int32_t side, double step);
    // The thickness of the buttons, which are squares.
    int32_t ButtonSide() const;
};

}  // namespace Lark

/*
 * Keeps a value between 0 and maxValue - pageSize and turns presses, drags and held buttons into
 * changes of it. User input ends in SetValue, which clamps the value and reports it to the
 * listener. The thumb's size and place are computed from the value whenever they are needed, so
 * drawing and hit testing agree. Update repeats paging while the track is held, and the arrows
 * come in through ButtonPress and ButtonHeldTick.
 */
#include "framework/ui/widgets/ScrollbarWidget.h"

#include <algorithm>

#include "framework/core/Truncate.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/ScrollListener.h"
#include "framework/ui/widgets/ScrollbuttonWidget.h"

namespace Lark {

namespace {

// The shortest thumb, in pixels.
constexpr int32_t kMinThumbSize = 8;
// Updates a held press waits before it repeats, and the updates between repeats once it does:
// a held track pages again after 25 updates and then every 5, a held arrow after 25 and then at
// every update.
constexpr int32_t kRepeatDelay = 25;
constexpr int32_t kPagingRepeat = 5;

const Color kTrack(232, 232, 232);
const Color kTrackPaging(48, 48, 48);
const Color kThumbFace(212, 212, 212);
const Color kThumbShadow(132, 132, 132);

}  // namespace

ScrollbarWidget::ScrollbarWidget(int32_t id, ScrollListener* listener)
    : upButton(std::make_unique<ScrollbuttonWidget>(kUpButtonId, this, 0)),
      downButton(std::make_unique<ScrollbuttonWidget>(kDownButtonId, this, 0)),
      id(id),
      listener(listener) {
    SetDisabled(true);
    upButton->SetDisabled(true);
    downButton->SetDisabled(true);
    AddWidget(upButton.get());
    AddWidget(downButton.get());
}

// The buttons belong to members that are destroyed before the base class, so they are taken out of
// the widget tree first.
ScrollbarWidget::~ScrollbarWidget() {
    RemoveAllWidgets(false, false);
}

// The buttons are square, so their width serves for both directions.
int32_t ScrollbarWidget::ButtonSide() const {
    return upButton->GetWidth();
}

// Hides the bar at once; the next ClampValue decides whether it shows again. Passing false leaves
// the visibility as it is.
void ScrollbarWidget::SetHideWhenUnneeded(bool value) {
    hideWhenUnneeded = value;
    if (hideWhenUnneeded) {
        SetVisible(false);
        upButton->SetVisible(false);
        downButton->SetVisible(false);
    }
}

// Call this before ResizeScrollbar, which places the buttons by direction; nothing is moved here.
void ScrollbarWidget::SetHorizontal(bool value) {
    horizontal = value;
    upButton->SetHorizontal(value);
    downButton->SetHorizontal(value);
}

// The buttons are placed relative to the bar: a vertical one of 16 by 200 has 16-pixel squares at
// 0 and 184.
void ScrollbarWidget::ResizeScrollbar(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    Resize(newX, newY, newWidth, newHeight);
    if (horizontal) {
        upButton->Resize(0, 0, newHeight, newHeight);
        downButton->Resize(newWidth - newHeight, 0, newHeight, newHeight);
    } else {
        upButton->Resize(0, 0, newWidth, newWidth);
        downButton->Resize(0, newHeight - newWidth, newWidth, newWidth);
    }
}

void ScrollbarWidget::SetMaxValue(double newMax) {
    maxValue = newMax;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double newPageSize) {
    pageSize = newPageSize;
    ClampValue();
    MarkDirty();
}

// The listener hears of every call, even when the value stays the same. If clamping alters the new
// value, ClampValue reports it first and the same value is reported again here, so listeners must
// accept repeats.
void ScrollbarWidget::SetValue(double newValue) {
    value = newValue;
    ClampValue();
    if (listener != nullptr) {
        listener->ScrollPositionChanged(id, value);
    }
    MarkDirty();
}

// Within one unit of the end counts as the bottom: with a maximum of 100 and a page of 10, that is
// from 89 on.
bool ScrollbarWidget::AtBottom() {
    return maxValue - pageSize - value <= 1;
}

void ScrollbarWidget::GoToBottom() {
    value = maxValue - pageSize;
    ClampValue();
    SetValue(value);
}

// The upper limit is applied before the lower one, so a page larger than the maximum ends at 0:
// maximum 5 and page 10 give -5 first, then 0. Being able to scroll is decided here as well, for
// the bar and both buttons.
void ScrollbarWidget::ClampValue() {
    const double old = value;
    // Written so that a value that is not a number ends at 0 too.
    if (!(value <= maxValue - pageSize)) {
        value = maxValue - pageSize;
    }
    if (!(value >= 0)) {
        value = 0;
    }
    const bool canScroll = maxValue > pageSize;
    SetDisabled(!canScroll);
    upButton->SetDisabled(!canScroll);
    downButton->SetDisabled(!canScroll);
    if (hideWhenUnneeded) {
        SetVisible(canScroll);
        upButton->SetVisible(canScroll);
        downButton->SetVisible(canScroll);
    }
    if (value != old && listener != nullptr) {
        listener->ScrollPositionChanged(id, value);
    }
}

int32_t ScrollbarWidget::GetTrackSize() {
    return std::max((horizontal ? width : height) - 2 * ButtonSide(), 0);
}

// The thumb takes the page's share of the track, rounded: a track of 168, a page of 10 and a
// maximum of 100 give 17. It is 0, and not drawn, when the page exceeds the maximum.
int32_t ScrollbarWidget::GetThumbSize() {
    if (maxValue < pageSize) {
        return 0;
    }
    // A maximum of 0 (and so a page of 0) has nothing to measure the page against.
    const int32_t size = maxValue != 0 ? TruncateToInt(GetTrackSize() * pageSize / maxValue + 0.5) : 0;
    return std::max(size, kMinThumbSize);
}

int32_t ScrollbarWidget::GetThumbPosition() {
    // Also keeps the division below from having a zero divisor.
    if (maxValue <= pageSize) {
        return ButtonSide();
    }
    const double travel = GetTrackSize() - GetThumbSize();
    return TruncateToInt(travel * value / (maxValue - pageSize) + 0.5) + ButtonSide();
}

// The inverse of GetThumbPosition. Pixels beyond the track's ends need no check, since SetValue
// clamps; a thumb that fills the track has no travel to divide by.
void ScrollbarWidget::SetThumbPosition(int32_t pixel) {
    const int32_t travel = GetTrackSize() - GetThumbSize();
    if (travel <= 0) {
        return;
    }
    SetValue((maxValue - pageSize) * (pixel - ButtonSide()) / travel);
}

// Gives -1 before the thumb, 0 on it and 1 after it; the pixel just past its end counts as after.
int32_t ScrollbarWidget::ThumbCompare(int32_t pointX, int32_t pointY) {
    const int32_t along = horizontal ? pointX : pointY;
    const int32_t position = GetThumbPosition();
    if (along < position) {
        return -1;
    }
    return along >= position + GetThumbSize() ? 1 : 0;
}

void ScrollbarWidget::DrawThumb(Graphics* g, int32_t thumbX, int32_t thumbY, int32_t thumbWidth, int32_t thumbHeight) {
    g->SetColor(kThumbFace);
    g->FillRect(thumbX, thumbY, thumbWidth, thumbHeight);
    g->SetColor(Color::White);
    g->FillRect(thumbX + 1, thumbY + 1, thumbWidth - 2, 1);
    g->FillRect(thumbX + 1, thumbY + 1, 1, thumbHeight - 2);
    g->SetColor(Color::Black);
    g->FillRect(thumbX, thumbY + thumbHeight - 1, thumbWidth, 1);
    g->FillRect(thumbX + thumbWidth - 1, thumbY, 1, thumbHeight);
    g->SetColor(kThumbShadow);
    g->FillRect(thumbX + 1, thumbY + thumbHeight - 2, thumbWidth - 2, 1);
    g->FillRect(thumbX + thumbWidth - 2, thumbY + 1, 1, thumbHeight - 2);
}

// The track is painted as two parts around the thumb, so the side being paged can be darker. With
// no thumb the parts meet.
void ScrollbarWidget::Draw(Graphics* g) {
    const int32_t size = GetThumbSize();
    const int32_t position = GetThumbPosition();
    const int32_t end = position + size;
    g->SetColor(pagingMode == 1 ? kTrackPaging : kTrack);
    if (horizontal) {
        g->FillRect(0, 0, position, height);
    } else {
        g->FillRect(0, 0, width, position);
    }
    if (size > 0) {
        if (horizontal) {
            DrawThumb(g, position, 0, size, height);
        } else {
            DrawThumb(g, 0, position, width, size);
        }
    }
    g->SetColor(pagingMode == 2 ? kTrackPaging : kTrack);
    if (horizontal) {
        g->FillRect(end, 0, width - end, height);
    } else {
        g->FillRect(0, end, width, height - end);
    }
}

void ScrollbarWidget::MouseDownButton(int32_t localX, int32_t localY, int32_t /*button*/, int32_t /*clickCount*/) {
    if (disabled) {
        return;
    }
    switch (ThumbCompare(localX, localY)) {
        case -1:
            SetValue(value - pageSize);
            pagingMode = 1;
            pagingCounter = 0;
            break;
        case 0:
            thumbDragging = true;
            // Drags are measured from this starting point and not from the previous move, so
            // rounding doesn't add up and the thumb doesn't jump to the mouse.
            thumbPositionAtGrab = GetThumbPosition();
            grabX = localX;
            grabY = localY;
            break;
        default:
            SetValue(value + pageSize);
            pagingMode = 2;
            pagingCounter = 0;
            break;
    }
    // Update gets no coordinates, so paging compares the thumb with this point.
    lastMouseX = localX;
    lastMouseY = localY;
}

void ScrollbarWidget::MouseDrag(int32_t localX, int32_t localY) {
    if (thumbDragging) {
        SetThumbPosition(thumbPositionAtGrab + (horizontal ? localX - grabX : localY - grabY));
    }
    lastMouseX = localX;
    lastMouseY = localY;
}

void ScrollbarWidget::MouseUpButton(int32_t /*localX*/, int32_t /*localY*/, int32_t /*button*/,
                                    int32_t /*clickCount*/) {
    pagingMode = 0;
    thumbDragging = false;
    MarkDirty();
}

void ScrollbarWidget::RepeatPaging(int32_t side, double step) {
    // The counter advances only while the mouse is still on the pressed side of the thumb.
    if (ThumbCompare(lastMouseX, lastMouseY) == side && ++pagingCounter >= kRepeatDelay) {
        SetValue(value + step);
        // Set back to 20, so five more updates reach 25.
        pagingCounter = kRepeatDelay - kPagingRepeat;
    }
    // Compared again because the step may have brought the thumb to the mouse, which ends the
    // paging.
    if (ThumbCompare(lastMouseX, lastMouseY) != side) {
        pagingMode = 0;
        MarkDirty();
    }
}

void ScrollbarWidget::Update() {
    Widget::Update();
    if (pagingMode == 1) {
        RepeatPaging(-1, -pageSize);
    } else if (pagingMode == 2) {
        RepeatPaging(1, pageSize);
    }
}

void ScrollbarWidget::StepArrow(int32_t buttonId) {
    if (buttonId == kDownButtonId) {
        SetValue(value + 1);
    } else if (buttonId == kUpButtonId) {
        SetValue(value - 1);
    }
}

// The first step comes at once; the counter restarts so that each press has the full delay before
// it repeats.
void ScrollbarWidget::ButtonPress(int32_t buttonId) {
    arrowCounter = 0;
    StepArrow(buttonId);
}

void ScrollbarWidget::ButtonHeldTick(int32_t buttonId) {
    if (++arrowCounter >= kRepeatDelay) {
        StepArrow(buttonId);
        // Left at 24, so the very next tick steps again.
        arrowCounter = kRepeatDelay - 1;
    }
}

}  // namespace Lark

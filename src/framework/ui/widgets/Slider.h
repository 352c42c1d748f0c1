#pragma once

#include <cstdint>

#include "framework/ui/widgets/Widget.h"

namespace Lark {

class LarkImage;
class SliderListener;

// A value from 0 to 1 set by pressing the track (at once, the listener hearing of it on the
// release) or by dragging the thumb (the listener hearing of every change). The track image is
// stretched along the slider as a nine-slice frame; the thumb image is placed by the value.
// Images and the listener are not owned.
//
// A slider whose thumb is as long as the slider (or longer) cannot be dragged, and one of no
// length ignores presses on its track: neither has room to move the value.
class Slider : public Widget {
public:
    Slider(LarkImage* trackImage, LarkImage* thumbImage, int32_t id, SliderListener* listener);

    // Held to 0..1 (not a number gives 0); the listener is not told.
    virtual void SetValue(double newValue);

    void Draw(Graphics* g) override;
    // Any button: on the thumb it grabs the thumb (cursor 2), elsewhere it sets the value there.
    void MouseDown(int32_t localX, int32_t localY, int32_t code) override;
    // Ends a drag (cursor 0) and tells the listener of the value.
    void MouseUpAt(int32_t localX, int32_t localY) override;
    void MouseDrag(int32_t localX, int32_t localY) override;
    void MouseLeave() override;

    int32_t GetId() const { return id; }
    double GetValue() const { return value; }
    bool IsDragging() const { return dragging; }
    bool IsHorizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    void SetImages(LarkImage* track, LarkImage* thumb);
    // Below 1 the images are drawn tinted white at that alpha.
    void SetAlpha(double value) { alpha = value; }
    void SetListener(SliderListener* newListener) { listener = newListener; }

protected:
    SliderListener* listener;
    double value = 0;
    int32_t id;
    LarkImage* trackImage;
    LarkImage* thumbImage;
    bool dragging = false;
    int32_t grabOffsetX = 0;
    int32_t grabOffsetY = 0;
    bool horizontal = true;
    double alpha = 1.0;

private:
    // The thumb image's size; 0 without one.
    int32_t ThumbWidth() const;
    int32_t ThumbHeight() const;
    void SetCursor(int32_t kind);
    void BeginTint(Graphics* g) const;
};

}  // namespace Lark

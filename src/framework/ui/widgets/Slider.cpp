/*
 * Turns mouse positions into a value from 0 to 1 and draws the thumb where that value puts it. A
 * press either grabs the thumb or sets the value from the track; drags count only after a grab,
 * until the release. The thumb's start is the value times the free travel (the slider's length
 * less the thumb's), and pressing, dragging and drawing all have to keep to that formula.
 */
#include "framework/ui/widgets/Slider.h"

#include "framework/app/LarkAppBase.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/widgets/ScaledAlpha.h"
#include "framework/ui/widgets/SliderListener.h"

namespace Lark {

Slider::Slider(LarkImage* trackImage, LarkImage* thumbImage, int32_t id, SliderListener* listener)
    : listener(listener), id(id), trackImage(trackImage), thumbImage(thumbImage) {
}

void Slider::SetImages(LarkImage* track, LarkImage* thumb) {
    trackImage = track;
    thumbImage = thumb;
    MarkAreaDirty();
}

int32_t Slider::ThumbWidth() const {
    return thumbImage != nullptr ? thumbImage->GetWidth() : 0;
}

int32_t Slider::ThumbHeight() const {
    return thumbImage != nullptr ? thumbImage->GetHeight() : 0;
}

void Slider::SetCursor(int32_t kind) {
    if (gAppBase != nullptr) {
        gAppBase->SetCursor(kind);
    }
}

void Slider::SetValue(double newValue) {
    value = UnitRange(newValue);
    // The area and not just the slider, because the images need not cover it and what lies beneath
    // has to wipe out the thumb's old place.
    MarkAreaDirty();
}

void Slider::MouseDown(int32_t localX, int32_t localY, int32_t /*code*/) {
    const int32_t along = horizontal ? localX : localY;
    const int32_t length = horizontal ? width : height;
    const int32_t thumbLength = horizontal ? ThumbWidth() : ThumbHeight();
    // With a length of 110, a thumb of 10 and a value of 0.5, the thumb covers pixels 50 to 59.
    const int32_t thumbStart = static_cast<int32_t>((length - thumbLength) * value);
    if (along >= thumbStart && along < thumbStart + thumbLength) {
        // The grabbed point within the thumb is kept so that the thumb does not jump: pressed at
        // 53 the offset is 3, and a drag to 73 gives (73 - 3) / 100 = 0.7.
        SetCursor(2);
        (horizontal ? grabOffsetX : grabOffsetY) = along - thumbStart;
        dragging = true;
    } else if (length > 0) {
        // Divides by the whole length, not the travel: a press at 88 of 110 gives 0.8, which
        // starts the thumb at 80, under the mouse. No drag begins.
        SetValue(static_cast<double>(along) / length);
    }
}

void Slider::MouseDrag(int32_t localX, int32_t localY) {
    if (!dragging) {
        return;
    }
    const int32_t travel = horizontal ? width - ThumbWidth() : height - ThumbHeight();
    if (travel <= 0) {
        return;
    }
    const int32_t moved = horizontal ? localX - grabOffsetX : localY - grabOffsetY;
    const double newValue = UnitRange(static_cast<double>(moved) / travel);
    if (newValue != value) {
        // Stored before the call, so a listener that asks the slider gets the new value.
        value = newValue;
        if (listener != nullptr) {
            listener->SliderValueChanged(id, value);
        }
        MarkAreaDirty();
    }
}

void Slider::MouseUpAt(int32_t /*localX*/, int32_t /*localY*/) {
    dragging = false;
    SetCursor(0);
    // Also after a press on the track, which set the value without telling.
    if (listener != nullptr) {
        listener->SliderValueChanged(id, value);
    }
}

// A drag may leave the slider, so its cursor stays until MouseUpAt resets it.
void Slider::MouseLeave() {
    if (!dragging) {
        SetCursor(0);
    }
}

void Slider::BeginTint(Graphics* g) const {
    if (alpha < 1) {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, AlphaOfFactor(alpha)));
    }
}

void Slider::Draw(Graphics* g) {
    if (trackImage != nullptr) {
        const int32_t trackWidth = trackImage->GetWidth();
        const int32_t trackHeight = trackImage->GetHeight();
        BeginTint(g);
        const Rect source{0, 0, trackWidth - 1, trackHeight - 1};
        if (horizontal) {
            g->DrawNineSliceImage(source, Rect{0, (height - trackHeight) / 2, width, trackHeight}, trackImage);
        } else {
            // Standing up, the same frame runs down the slider's middle.
            g->DrawNineSliceImage(source, Rect{(width - trackWidth) / 2, 0, trackWidth, height}, trackImage);
        }
        g->SetTintImages(false);
    }
    // Drawing the track switched the tint off again, so the thumb needs its own.
    BeginTint(g);
    if (thumbImage != nullptr) {
        const double thumbWidth = ThumbWidth();
        const double thumbHeight = ThumbHeight();
        if (horizontal) {
            g->DrawImageF(thumbImage, static_cast<float>((width - thumbWidth) * value),
                          static_cast<float>((height - thumbHeight) * 0.5));
        } else {
            g->DrawImageF(thumbImage, static_cast<float>((width - thumbWidth) * 0.5),
                          static_cast<float>((height - thumbHeight) * value));
        }
    }
    g->SetTintImages(false);
}

}  // namespace Lark

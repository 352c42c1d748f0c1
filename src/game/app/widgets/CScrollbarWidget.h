#pragma once

#include <cstdint>

#include "framework/ui/widgets/ScrollbarWidget.h"

namespace Lark {

class LarkImage;

// The scroll bar of the game's user list: of the framework's bar it draws only the thumb, as a
// picture at its own size, faded by an alpha the owner sets; track and arrow buttons stay unseen.
// The thumb is as long as its picture is high, whatever the page, so that the thumb's travel
// follows the picture. The arrow buttons keep no size unless the bar is laid out with
// ResizeScrollbar, so the thumb travels the whole bar.
class CScrollbarWidget : public ScrollbarWidget {
public:
    // The listener and the thumb picture are not owned; without a picture the bar draws nothing
    // and its thumb has the framework's size.
    CScrollbarWidget(int32_t id, ScrollListener* listener, LarkImage* thumbImage);
    ~CScrollbarWidget() override;
    CScrollbarWidget(const CScrollbarWidget&) = delete;
    CScrollbarWidget& operator=(const CScrollbarWidget&) = delete;

    void Draw(Graphics* g) override;
    // The thumb picture's height.
    int32_t GetThumbSize() override;

    // 0 to 1, over the thumb picture.
    void SetAlpha(float value) { alpha = value; }
    float GetAlpha() const { return alpha; }
    LarkImage* GetThumbImage() const { return thumbImage; }

private:
    float alpha = 1.0f;
    LarkImage* thumbImage;
};

}  // namespace Lark

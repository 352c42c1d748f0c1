#pragma once

#include <cstdint>
#include <string>

class CInteractionObj;
namespace Lark {
class CMyButton;
}  // namespace Lark

// What a press of a disabled command button was missing, shown over the button until the mouse
// has left it for a moment. Amount texts are empty when nothing of that resource is missing.
struct CShortagePanel {
    // 0..1: rises while showing, falls while fading out.
    float alpha = 0;
    std::u16string goldText;
    std::u16string woodText;
    std::u16string coalText;
    std::u16string foodText;
    // "1" when a worker is missing.
    std::u16string workerText;
    // Pixels the missing amounts take with their icons and gaps.
    int32_t width = 0;
    std::u16string title;
    // Neither is owned.
    CInteractionObj* object = nullptr;
    Lark::CMyButton* button = nullptr;
    bool fadingOut = false;
    // Seconds since the mouse last rested on the visible button.
    float idleTime = 0;
};

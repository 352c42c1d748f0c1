#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "framework/ui/widgets/Widget.h"

namespace Lark {

class LarkImage;

// The game's own mouse cursor: each cursor kind's picture centred on the mouse, drawn over
// everything else. When the kind changes, the old picture fades out while the new one fades in;
// for a tenth of a second after a press the current kind shows its pressed picture. The widget
// never takes mouse input, so clicks reach whatever lies beneath it.
class CMouseWidget : public Widget {
public:
    // Fading in or out takes a third of a second.
    static constexpr float kFadePerSecond = 3.0f;

    CMouseWidget();

    // Steps the fades and the press timers.
    void Update() override;
    // Only asks for the overlay, so that the cursor comes after the whole tree.
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;

    // The kind's pressed picture while its press timer runs and it has one, else its cursor
    // picture; null for none.
    LarkImage* GetCursorImage(int32_t kind) const;
    float GetAlpha(int32_t kind) const { return alphas.at(static_cast<size_t>(kind)); }

private:
    std::array<float, 19> alphas{};
};

// Seconds left to show each pressed kind's pressed picture; an entry exists once the kind has
// been pressed. Timers keep falling below 0.
extern std::map<int32_t, float> gCursorPressTimers;

}  // namespace Lark

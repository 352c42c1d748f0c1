#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui/graphics/Graphics.h"
#include "game/level/DemoLevelPlayFixture.h"
#include "support/MonoImageFont.h"

namespace Lark {
class LarkImage;
struct CImageInfo;
}  // namespace Lark

// A demo level as a player starts it, its HUD's fonts swapped for a font of fixed advances whose
// glyphs the recording back end reports, drawn into a context of the test's own.
class LevelHud : public DemoLevelPlay {
public:
    // A text as the font drew it: its pen position at the start, its baseline and its alpha.
    struct DrawnText {
        std::u16string text;
        float x = 0;
        float baseline = 0;
        int32_t alpha = 0;
    };
    // Where a picture landed, its source rectangle and the alpha it was tinted with (255 untinted).
    struct Quad {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        float sourceLeft = 0;
        float sourceTop = 0;
        float sourceRight = 0;
        float sourceBottom = 0;
        int32_t alpha = 255;
        // The blend mode (1 normal, 0 additive) and filtering the picture was drawn with.
        int32_t blend = 1;
        bool filtered = false;
    };

protected:
    // The level started quietly with every HUD font of the board the fixed one; false when it
    // does not show itself.
    bool Open(int32_t level);
    // The texts drawn since the last call, in order; glyphs one advance apart on one baseline make
    // one text.
    std::vector<DrawnText> Texts();
    // The first text drawn with its pen at (x, baseline); null when none is.
    const DrawnText* TextAt(const std::vector<DrawnText>& texts, float x, float baseline) const;
    // The draws of the picture since the last call.
    static std::vector<Quad> Drawn(Lark::LarkImage* image);
    static std::vector<Quad> Drawn(const Lark::CImageInfo& image);
    // The quads' top-left corners.
    static std::vector<std::pair<float, float>> Corners(const std::vector<Quad>& quads);
    // The game window as active or inactive as the application sees it.
    void SetWindowActive(bool active);
    // Forgets every draw so far, of pictures and of the font.
    void ForgetDrawn();

    Lark::Graphics g{nullptr};
    MonoImageFont mono{&app};
    Lark::CGameBoard* board = nullptr;
};

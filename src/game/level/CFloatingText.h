#pragma once

#include <cstdint>
#include <string>

#include "game/app/CImageInfo.h"

namespace Lark {
class Graphics;
class ImageFont;
}  // namespace Lark

// An amount rising from where it was spent or collected: "-3 " followed by the resource's icon,
// or "+10 " alone. It waits for its delay, rises 40 pixels per second, fades in, and after 1.1 s
// fades out; the level deletes it then.
class CFloatingText {
public:
    // Centred on x with its baseline at y. The icon is kept for a negative amount only; the font
    // (not owned) may be null, and then nothing is drawn and the width is the icon's.
    CFloatingText(float x, float y, int32_t amount, const Lark::CImageInfo& icon, float delay, Lark::ImageFont* font);

    // One update of 0.01 s; true once the text has faded out.
    bool Update();
    // Nothing while the delay runs.
    void Draw(Lark::Graphics* g);

    const std::u16string& GetText() const { return text; }
    // The icon drawn after the text; no picture for none.
    const Lark::CImageInfo& GetIcon() const { return icon; }

    float x = 0;
    float y = 0;
    float alpha = 0;
    float delay = 0;
    // The text's width in its font plus the icon's width.
    int32_t width = 0;
    // Seconds since the delay ran out.
    float age = 0;

private:
    Lark::CImageInfo icon;
    std::u16string text;
    Lark::ImageFont* font = nullptr;
};

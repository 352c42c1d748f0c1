#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/graphics/Rect.h"
#include "game/app/CGameApp.h"
#include "game/app/CImageInfo.h"

namespace Lark {

class Graphics;
class ImageFont;

// What the level's HUD and its panels draw with: named images placed by their untrimmed top-left
// corner, the game's fonts and texts. An image without a picture draws nothing and measures 0.

int32_t HudImageWidth(const CImageInfo& image);
int32_t HudImageHeight(const CImageInfo& image);
// The image unscaled with its untrimmed top-left corner at (x, y), truncated to whole pixels.
void DrawHudImage(Graphics* g, const CImageInfo& image, float x, float y);
// The part of the image (in its own pixels, from its trimmed top-left corner) unscaled at (x, y).
void DrawHudImagePart(Graphics* g, const CImageInfo& image, const Rect& part, float x, float y);
// The chosen font, else the application's font of the slot; null without either.
ImageFont* HudFontOf(ImageFont* chosen, CGameApp::FontSlot slot);
// The text of the game's table; empty without the application.
std::u16string GameText(int32_t id);
// The text's width in the font; 0 without a font.
int32_t TextWidth(ImageFont* font, const std::u16string& text);

}  // namespace Lark

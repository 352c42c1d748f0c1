#pragma once

#include <cstdint>

namespace Lark {

class Graphics;

// Draws the HUD info panel of a size (1 to 4) at (x, y): its left piece, as many middle pieces as
// fill the width (one even when the width is a little short of the two caps) and its right piece.
// Returns the width drawn; any other size draws nothing and returns the width given. The pieces
// ("images/hud/info_panels/resources_dialog_0<size>_left", "_middle", "_right") are fetched
// once each and kept until ForgetInfoPanelImages. Linear filtering is switched off first.
int32_t DrawInfoPanel(Graphics* g, int32_t size, float x, float y, int32_t width);
// The application frees the pictures at Shutdown; the next panel fetches them again.
void ForgetInfoPanelImages();

}  // namespace Lark

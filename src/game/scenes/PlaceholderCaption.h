#pragma once

#include <string>
#include <vector>

#include "framework/ui/graphics/Rect.h"

namespace Lark {

class Graphics;

// Screens and dialogs that the game does not have yet stand in with a plain panel that says what
// they are, so a player sees where the game is. The lines are drawn centred in the area with the
// game's simple font, one under the other, white on a dark band; nothing when the font is missing.
void DrawPlaceholderCaption(Graphics* g, const Rect& area, const std::vector<std::string>& lines);

}  // namespace Lark

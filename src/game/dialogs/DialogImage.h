#pragma once

namespace Lark {

class LarkImage;

// The game's picture of that name, as the dialogs ask for theirs; null when there is none or no
// game runs.
LarkImage* DialogImage(const char* name);

}  // namespace Lark

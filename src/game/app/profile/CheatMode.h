#pragma once

namespace Lark {

// The debug keys of the game (the game speed among them) work only in cheat mode. Off until the
// active profile turns it on.
extern bool gCheatMode;

}  // namespace Lark

#pragma once

namespace Lark {

// The debug keys of the game (the game speed among them) work only in cheat mode. Off until the
// active profile turns it on.
extern bool gCheatMode;
// While on, timed actions of a level finish at once; a cheat key of the level board toggles it. Off
// at start.
extern bool gCheatInstantActions;

}  // namespace Lark

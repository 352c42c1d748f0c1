#pragma once

#include <string>

namespace Lark {

class CBaseBoard;

// What the level and town boards do with all their scene objects' key-frame animations while a
// speaker talks. A talking scene's files end in "talk.anm", a standing one's in "stay.anm"; both
// of a pair share the rest of the path. Every function accepts a null board and then does nothing.

// Empties every object's animation queue and lets its animation loop on at normal speed.
void ResumeBoardAnimations(CBaseBoard* board);
void SetBoardAnimationsFrame(CBaseBoard* board, float frame);
// Every animation plays out at double speed and hands over to its talking twin, which loops.
void StartBoardTalkAnimations(CBaseBoard* board);
// Every animation plays out at its own speed and hands over to its standing twin, which loops.
void StartBoardStayAnimations(CBaseBoard* board);
// Whether the first object that has an animation plays one with "_talk" in its name.
bool IsBoardTalking(const CBaseBoard* board);

}  // namespace Lark

#pragma once

#include <string_view>

// Names the game tries on purpose and does without: seasonal variants ("_autumn", "_winter",
// "_spring"), numbered spring backdrops, "_over" hover pictures, the frame after the last of a
// numbered set ("_0000" past "stay_N"), the second variant of a sound group ("_0001"), the alpha
// companion of a video ("<stem>_.ogv"), a weather emitter past the last, and the resource index
// caches a first start rebuilds. Works on names and on file paths alike.
bool IsProbedByDesign(std::string_view name);

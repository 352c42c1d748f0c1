#pragma once

#include <functional>

#include "platform/window/WindowTypes.h"

// For the display tests of the window system's back ends: presents that ask for vertical sync,
// made back to back into a window of the SDL back end by `present` (false when one fails) after
// its messages were pumped, as a main loop's are, come
// at the rate the window gives the main loop (WindowSystem::getPresentRate), and no sooner than
// about a refresh of the rate the display says (60 where it says none). Judged by the median time
// between the later ones, so that a busy machine's stalls do not count.
void ExpectSynchronisedPresentsComeAtTheirRate(platform::WindowHandle window, const std::function<bool()>& present);

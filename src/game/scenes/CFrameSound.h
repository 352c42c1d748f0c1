#pragma once

#include <cstdint>
#include <string>

// A looped sound started by a frame action of an animation, kept so it can be faded out.
struct CFrameSound {
    std::string soundName;
    // The slot the sound plays in; -1 for none.
    int32_t soundId = -1;
    std::string animationName;
    float volume = 1.0f;
    uint8_t fading = 0;
};

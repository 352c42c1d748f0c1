#pragma once

#include <cstdint>
#include <string>

// A looped sound started by a frame action of an animation, kept so it can be faded out.
// Volume 0..1.
struct CFrameSound {
    std::string soundName;
    // The slot the sound plays in; -1 for none.
    int32_t soundId = -1;
    std::string animationName;
    float volume = 1.0f;
    uint8_t fading = 0;
    // The file the slot started to play (a sound group plays one of its files): slots are reused,
    // so the slot is faded and stopped only while it still plays this file.
    std::string fileName;
};

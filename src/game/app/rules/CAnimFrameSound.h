#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// A sound a key-frame animation plays when it reaches the frame.
struct CAnimFrameSound {
    std::string soundName;
    int32_t frame = 0;
};

}  // namespace Lark

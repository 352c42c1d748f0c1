#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// What an action animation does when it reaches a frame (play a sound, spawn a resource ...).
struct CInteractionAction {
    int32_t frame = 0;
    std::string animName;
    std::string actionParam;
    std::string actionParam2;
    std::string actionName;
};

}  // namespace Lark

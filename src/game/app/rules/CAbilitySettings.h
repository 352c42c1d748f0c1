#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// One ability of the rules. The level board copies the records it uses and keeps the running
// state (charge progress, work left, active, end warning) in its copies. Times are seconds.
struct CAbilitySettings {
    std::string name;
    int32_t availableLevel = 100;
    float chargeTime = 60.0f;
    float chargeProgress = 0;
    float workTime = 10.0f;
    float workLeft = 0;
    float maxMultValue = 2.0f;
    bool active = false;
    // The position in the rules' list.
    int32_t index = 0;
    bool endWarningPlayed = false;
};

}  // namespace Lark

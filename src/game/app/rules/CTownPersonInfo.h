#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// A person of the town, shown from its available level on.
struct CTownPersonInfo {
    std::string name;
    int32_t availableLevelId = 0;
};

}  // namespace Lark

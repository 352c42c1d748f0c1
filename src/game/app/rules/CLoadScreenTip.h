#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// A tip of the loading screen: offered from its available level on, or shown at exactly its
// forced level. -1 for a level the rules do not give.
struct CLoadScreenTip {
    std::u16string text;
    int32_t textId = -1;
    int32_t availableLevelId = -1;
    int32_t forcedLevelId = -1;
    std::string imageName;
};

}  // namespace Lark

#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// A dialog a town person holds, from its available level on.
struct CPersonDialogInfo {
    std::string xmlPath;
    std::string personName;
    int32_t availableLevel = -1;
};

}  // namespace Lark

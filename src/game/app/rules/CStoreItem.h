#pragma once

#include <cstdint>
#include <string>

namespace Lark {

// A town building the store sells, for stars.
struct CStoreItem {
    std::string name;
    int32_t cost = 3;
};

}  // namespace Lark

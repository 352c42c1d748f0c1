#pragma once

#include <cstdint>

namespace Lark {

// What a scroll bar tells the object that listens to it; nothing by default.
class ScrollListener {
public:
    virtual ~ScrollListener() = default;

    virtual void ScrollPositionChanged(int32_t /*id*/, double /*value*/) {}
};

}  // namespace Lark

#pragma once

#include <cstdint>

namespace Lark {

// What a slider tells the object that listens to it; nothing by default.
class SliderListener {
public:
    virtual ~SliderListener() = default;

    // value runs from 0 to 1.
    virtual void SliderValueChanged(int32_t /*id*/, double /*value*/) {}
};

}  // namespace Lark

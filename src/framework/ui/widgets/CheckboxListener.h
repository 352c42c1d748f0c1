#pragma once

#include <cstdint>

namespace Lark {

// What a check box tells the object that listens to it; nothing by default.
class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;

    virtual void CheckboxToggled(int32_t /*id*/, bool /*isChecked*/) {}
};

}  // namespace Lark

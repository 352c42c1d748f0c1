#pragma once

#include <cstdint>

namespace Lark {

// What a dialog tells its owner about its yes (1000) and no (1001) buttons.
class DialogListener {
public:
    virtual ~DialogListener() = default;

    virtual void DialogButtonPress(int32_t dialogId, int32_t buttonId) = 0;
    // The dialog stays open: closing it is the listener's business.
    virtual void DialogButtonClicked(int32_t dialogId, int32_t buttonId) = 0;
};

}  // namespace Lark

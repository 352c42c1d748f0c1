#pragma once

#include <cstdint>

#include "framework/ui/widgets/Dialog.h"

namespace Lark {

class LarkImage;

// The level-won dialog, shown in dialog slot 0. So far it carries only what the boards read of it:
// its fade value. While that is 0 or less the board's dialog shade keeps rising behind it.
class CLevelWinDialog : public Dialog {
public:
    // The picture is the dialog's box; the stars (0..3) and the value are taken up by the dialog's
    // own screen when it is built.
    CLevelWinDialog(LarkImage* picture, int32_t stars, float value);

    float fadeValue = 0;
};

}  // namespace Lark

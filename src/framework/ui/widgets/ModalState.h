#pragma once

#include "framework/ui/widgets/WidgetFlags.h"

namespace Lark {

class Widget;

// One entry of the widget manager's modal stack: the modal widget pushed, and what was in force
// before it, restored when it is popped. A previous widget that leaves the tree is set to null
// here.
struct ModalState {
    Widget* widget = nullptr;
    Widget* previousBaseModal = nullptr;
    Widget* previousFocus = nullptr;
    FlagModifiers previousBelowModal;
};

}  // namespace Lark

#pragma once

#include <cstdint>

namespace Lark {

// What a list tells the object that listens to it; every operation does nothing by default.
class ListListener {
public:
    virtual ~ListListener() = default;

    virtual void ListClicked(int32_t /*id*/, int32_t /*lineIndex*/, int32_t /*clickCount*/) {}
    // The list left the widget manager.
    virtual void ListClosed(int32_t /*id*/) {}
    virtual void ListHighlightChanged(int32_t /*id*/, int32_t /*oldIndex*/, int32_t /*newIndex*/) {}
};

}  // namespace Lark

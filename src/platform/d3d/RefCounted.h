#pragma once

#include <cstdint>

namespace platform::d3d {

// The reference counting of every object the device hands out. A new object holds one reference,
// for whoever made it; AddRef adds one and Release drops one, and the object deletes itself when
// the last goes. Both return the count after the change. A Release with no reference left is
// ignored rather than freeing the object twice.
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    virtual uint32_t AddRef() { return ++references; }
    virtual uint32_t Release() {
        if (references == 0) {
            return 0;
        }
        if (--references > 0) {
            return references;
        }
        delete this;
        return 0;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

    uint32_t references = 1;
};

}  // namespace platform::d3d

#pragma once

#include <cstdint>

#include "platform/d3d/D3DValues.h"
#include "platform/d3d/RefCounted.h"

namespace platform::d3d {

class Device;

// An event query: issued at the end of the commands so far, it answers ok once the device has
// finished them. This device finishes every command before the call returns, so the answer is ok
// at once unless fault injection asks for a latency (then `pending` that many times first).
class Query final : public RefCounted {
public:
    Query(Device& device, QueryType type);
    ~Query() override;

    QueryType GetType() const { return type; }
    uint32_t GetDataSize() const { return 4; }
    // issue::end only.
    Result Issue(uint32_t flags);
    // Writes a 32-bit true into data when it has room. invalidCall before the first Issue.
    Result GetData(void* data, uint32_t size, uint32_t flags);

private:
    Device& device;
    const QueryType type;
    bool issued = false;
    int32_t pendingAnswers = 0;
};

}  // namespace platform::d3d

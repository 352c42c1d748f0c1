#pragma once

#include "platform/d3d/RefCounted.h"

namespace platform::d3d {

// A pixel shader as callers name it. This device runs none (CreatePixelShader answers
// notAvailable), so no object of this class is ever made; SetPixelShader(nullptr) is what
// callers send.
class PixelShader final : public RefCounted {
private:
    PixelShader() = default;
};

}  // namespace platform::d3d

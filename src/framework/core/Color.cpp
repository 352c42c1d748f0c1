#include "framework/core/Color.h"

namespace Lark {

constinit const Color Color::Black(0, 0, 0, 255);
constinit const Color Color::White(255, 255, 255, 255);

int Color::ToPacked() const {
    // Unsigned arithmetic: an alpha of 128 or more would overflow a signed int.
    const uint32_t packed =
            ((static_cast<uint32_t>(alpha) * 256u + static_cast<uint32_t>(red)) * 256u + static_cast<uint32_t>(green)) *
                    256u +
            static_cast<uint32_t>(blue);
    return static_cast<int>(packed);
}

}  // namespace Lark

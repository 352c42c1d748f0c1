/*
 * Works out the pixels that drawing may touch by intersecting half-open rectangles, where right
 * and bottom lie just outside.
 */
#include "platform/d3d/DrawArea.h"

#include <algorithm>

#include "platform/d3d/Surface.h"

namespace platform::d3d {

Rect intersect(const Rect& a, const Rect& b) {
    const Rect out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give crossed edges: spans 0 to 10 and 20 to 30 yield left 20,
    // right 10. These become all zeros.
    return isEmpty(out) ? Rect{} : out;
}

bool isEmpty(const Rect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

Rect wholeOf(const Surface& surface) {
    return Rect{0, 0, static_cast<int32_t>(surface.getWidth()), static_cast<int32_t>(surface.getHeight())};
}

Rect drawArea(const DeviceState& state) {
    if (state.renderTarget == nullptr) {
        return Rect{};
    }
    const Viewport& viewport = state.viewport;
    Rect area = intersect(wholeOf(*state.renderTarget),
                          Rect{static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
                               static_cast<int32_t>(viewport.x + viewport.width),
                               static_cast<int32_t>(viewport.y + viewport.height)});
    // The scissor can only shrink the area, since it is intersected with what target and viewport
    // left.
    if (state.get(RenderState::scissorTestEnable) == kTrue) {
        area = intersect(area, state.scissor);
    }
    return area;
}

}  // namespace platform::d3d

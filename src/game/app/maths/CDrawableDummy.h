#pragma once

namespace Lark {
class Graphics;
}

// Anything drawn in the depth-sorted pass of a board: the pass draws smaller sort keys first, so
// what stands lower on the screen covers what stands higher.
class CDrawableDummy {
public:
    virtual ~CDrawableDummy() = default;
    virtual void Draw(Lark::Graphics* graphics) = 0;
    // The sort key: a y in scene pixels.
    virtual float GetSortY() = 0;
};

#pragma once

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/Rect.h"

namespace Lark {

// Widens the clip rectangle to the whole destination (the application's screen when drawing to
// the window) and gives the previous one back on every way out of the scope.
class CScreenClipScope {
public:
    explicit CScreenClipScope(Graphics& g) : g(g), saved(g.clipRect) { g.ClearClipRect(); }
    ~CScreenClipScope() { g.clipRect = saved; }
    CScreenClipScope(const CScreenClipScope&) = delete;
    CScreenClipScope& operator=(const CScreenClipScope&) = delete;

private:
    Graphics& g;
    const Rect saved;
};

}  // namespace Lark

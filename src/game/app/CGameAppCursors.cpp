#include <string>

#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/CCursorKind.h"
#include "game/app/widgets/CMouseWidget.h"

namespace Lark {

namespace {

// The pictures of the cursor kinds, in kind order; each has a pressed picture named with "_down".
constexpr const char* kCursorPictures[CursorKindCount] = {
        "images/cursors/fish",           "images/cursors/hammer",   "images/cursors/hammer_2",
        "images/cursors/money",          "images/cursors/pointer",  "images/cursors/pointer_2",
        "images/cursors/research_point", "images/cursors/revolver", "images/cursors/shovel",
        "images/cursors/shovel_snow",    "images/cursors/ax",
};
// Seconds a press shows the pressed picture.
constexpr float kPressTime = 0.1f;

}  // namespace

void CGameApp::LoadCursorImages() {
    for (int32_t kind = 0; kind < CursorKindCount; ++kind) {
        SetCursorImage(kind, GetImage(kCursorPictures[kind], true).image);
    }
    for (int32_t kind = 0; kind < CursorKindCount; ++kind) {
        gDownCursorImages[kind] = GetImage(std::string(kCursorPictures[kind]) + "_down", true).image;
    }
}

void CGameApp::MouseDownHook(int32_t /*x*/, int32_t /*y*/, int32_t /*buttonCode*/) {
    gCursorPressTimers[GetCursor()] = kPressTime;
}

CMouseWidget* CGameApp::EnsureMouseWidget() {
    if (mouseWidget == nullptr) {
        mouseWidget = std::make_unique<CMouseWidget>();
        mouseWidget->Resize(0, 0, gScreenSize[0], gScreenSize[1]);
        if (WidgetManager* const manager = GetWidgetManager()) {
            manager->AddWidget(mouseWidget.get());
        }
    }
    return mouseWidget.get();
}

}  // namespace Lark

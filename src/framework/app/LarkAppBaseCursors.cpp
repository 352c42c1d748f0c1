/*
 * Picks between a system cursor and a registered cursor image for the current kind, and shows or
 * hides the system cursor to match. SetCursor does the work: it records the kind, checks the image
 * table and the enabled flag, and asks IsCursorOverGameArea where the pointer is. SetCursorImage
 * only fills the table, so a new image counts from the next SetCursor, while EnableCustomCursors
 * makes that call itself.
 */
#include <array>

#include "engine/core/KEngineInput.h"
#include "engine/render/KWindow.h"
#include "framework/app/LarkAppBase.h"
#include "platform/ui/SystemCursor.h"
#include "platform/window/WindowSystem.h"

namespace Lark {

namespace {

using platform::SystemCursor;

// The system cursor of kinds 0 to 12; kinds 13 to 18 have none.
constexpr std::array<SystemCursor, 13> kSystemCursors = {
        SystemCursor::arrow,
        SystemCursor::hand,
        SystemCursor::builtInHand,
        SystemCursor::textBeam,
        SystemCursor::notAllowed,
        SystemCursor::move,
        SystemCursor::sizeNorthEastSouthWest,
        SystemCursor::sizeNorthSouth,
        SystemCursor::sizeNorthWestSouthEast,
        SystemCursor::sizeWestEast,
        SystemCursor::wait,
        SystemCursor::none,
        SystemCursor::none,
};

bool IsKind(int32_t kind) {
    return kind >= 0 && kind < LarkAppBase::kCursorCount;
}

}  // namespace

bool LarkAppBase::IsCursorOverGameArea() {
    KWindow* const gameWindow = GetWindow();
    const platform::WindowHandle handle = gameWindow != nullptr ? gameWindow->getWindowHandle() : nullptr;
    if (handle == nullptr) {
        return false;
    }
    platform::WindowSystem& system = platform::WindowSystem::current();
    platform::Point topLeft{0, 0};
    // This corner is exclusive: with a width of 800, client x 799 is inside and 800 is outside.
    platform::Point bottomRight{width, height};
    if (!system.clientToScreen(handle, topLeft) || !system.clientToScreen(handle, bottomRight)) {
        return false;
    }
    const platform::Point cursor = system.getCursorPos();
    return cursor.x >= topLeft.x && cursor.y >= topLeft.y && cursor.x < bottomRight.x && cursor.y < bottomRight.y;
}

void LarkAppBase::SetCursor(int32_t kind) {
    // An unknown kind leaves cursorType alone, and the call then applies the current cursor again.
    if (IsKind(kind)) {
        cursorType = kind;
    }
    if (customCursorsEnabled && cursorImages[static_cast<size_t>(cursorType)] != nullptr) {
        if (IsCursorOverGameArea()) {
            KEngineInput::hideCursor();
        } else {
            platform::setSystemCursor(SystemCursor::arrow);
            KEngineInput::showCursor();
        }
        return;
    }
    KEngineInput::showCursor();
    // For kinds past the table the system cursor is made visible but its shape is not set.
    if (static_cast<size_t>(cursorType) < kSystemCursors.size()) {
        platform::setSystemCursor(kSystemCursors[static_cast<size_t>(cursorType)]);
    }
}

LarkImage* LarkAppBase::GetCursorImage(int32_t kind) {
    return IsKind(kind) ? cursorImages[static_cast<size_t>(kind)] : nullptr;
}

void LarkAppBase::SetCursorImage(int32_t kind, LarkImage* image) {
    if (IsKind(kind)) {
        // Only the pointer is stored; null removes the image, and SetCursor falls back to the
        // system cursor.
        cursorImages[static_cast<size_t>(kind)] = image;
    }
}

void LarkAppBase::EnableCustomCursors(bool enabled) {
    customCursorsEnabled = enabled;
    SetCursor(cursorType);
}

}  // namespace Lark

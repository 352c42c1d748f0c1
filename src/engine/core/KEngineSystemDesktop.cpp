/*
 * Connects the engine to the desktop: a modal message box, the single-instance test and the window
 * class name. findRunningInstance sets the class name that getWindowClassName returns afterwards,
 * so it has to run before windows ask for it.
 */
#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/KWindow.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr char16_t kDefaultWindowClass[] = u"__zelka_default_wclass_";

std::u16string instanceClassName;
bool instanceClassSet = false;

}  // namespace

void KEngineSystem::showMessageBox(const char* caption, const char* text) {
    // Remembered up front, so that a cursor that was already visible is not hidden after the box.
    const bool cursorWasHidden = KEngineInput::isCursorHidden();
    if (cursorWasHidden) {
        KEngineInput::showCursor();
    }
    if (KWindow* const window = getCurrentWindow()) {
        window->suspendFullScreen();
    }
    platform::showMessageBox(caption != nullptr ? caption : "", text != nullptr ? text : "");
    if (cursorWasHidden) {
        KEngineInput::hideCursor();
    }
}

bool KEngineSystem::findRunningInstance(const char* tag) {
    const std::string_view tagText = tag != nullptr ? std::string_view(tag).substr(0, 255) : std::string_view();
    // Each byte widened sign-extended, as the class name has always been built.
    std::u16string className = u"__zelka_wclass_";
    for (const char byte : tagText) {
        // For example, byte 0xE9 becomes unit 0xFFE9, not 0x00E9.
        className.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(byte))));
    }
    className += u"__";
    // The prefix takes 15 units and the suffix 2, so a tag of more than 238 bytes loses part of
    // its end here; signalRunningInstance still gets up to 255 bytes.
    if (className.size() > 255) {
        className.resize(255);
    }
    instanceClassName = std::move(className);
    instanceClassSet = true;
    return platform::signalRunningInstance(tagText);
}

std::u16string KEngineSystem::getWindowClassName() {
    return instanceClassSet ? instanceClassName : std::u16string(kDefaultWindowClass);
}

bool KEngineSystem::isInstanceClassSet() {
    return instanceClassSet;
}

int32_t KEngineSystem::takeRaiseRequests() {
    return platform::takeRaiseRequests();
}

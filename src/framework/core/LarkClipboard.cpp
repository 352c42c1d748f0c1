/*
 * Carries text between 16-bit strings and the platform's 8-bit clipboard, narrowing it on the way
 * out and widening it on the way in.
 */
#include "framework/core/LarkClipboard.h"

#include "framework/core/LarkStrings.h"
#include "platform/ui/Clipboard.h"

namespace Lark {

bool SetClipboardText(std::u16string_view text, platform::WindowHandle) {
    return platform::setClipboardText(NarrowString(text));
}

std::u16string GetClipboardText(platform::WindowHandle) {
    const std::optional<std::string> text = platform::getClipboardText();
    return text ? WidenString(*text) : std::u16string();
}

}  // namespace Lark

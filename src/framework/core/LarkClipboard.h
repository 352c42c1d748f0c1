#pragma once

#include <string>
#include <string_view>

#include "platform/window/WindowTypes.h"

namespace Lark {

// The clipboard holds 8-bit text. The text is narrowed first, so a text that cannot be narrowed
// puts an empty text there. False when the clipboard cannot be opened. The clipboard belongs to
// the process here, so the window is not used.
bool SetClipboardText(std::u16string_view text, platform::WindowHandle window);

// The clipboard's text widened byte for byte; "" when it cannot be opened or holds no text.
std::u16string GetClipboardText(platform::WindowHandle window);

}  // namespace Lark

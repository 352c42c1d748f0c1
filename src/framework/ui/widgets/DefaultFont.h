#pragma once

#include <cstdint>

namespace Lark {

class FontRef;

// Points the reference at the shared font of the widgets' default face, "arial.ttf" in the fonts
// folder, under the size key written out in digits, and applies that size to it. Without an
// application or a font cache the reference is left empty.
void GetDefaultFont(FontRef& out, int32_t size);

}  // namespace Lark

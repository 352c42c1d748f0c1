/*
 * Looks up a font in the application's cache by file path and size key, and releases the caller's
 * reference when there is no cache to ask.
 */
#include "framework/ui/widgets/DefaultFont.h"

#include <string>

#include "framework/app/LarkAppBase.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/FontCache.h"
#include "framework/ui/fonts/FontRef.h"
#include "framework/ui/fonts/LarkFont.h"

namespace Lark {

void GetDefaultFont(FontRef& out, int32_t size) {
    FontCache* const cache = gAppBase != nullptr ? gAppBase->GetFontCache() : nullptr;
    if (cache == nullptr) {
        out.Release();
        return;
    }
    cache->GetFont(out, GetFontsFolder() + u"arial.ttf", WidenString(std::to_string(size)), nullptr);
    // The lookup can leave the reference empty, so the size is set only on a font that was found.
    if (LarkFont* const font = out.Get()) {
        font->SetSize(size);
    }
}

}  // namespace Lark

#include "framework/ui/fonts/TrueTypeFontFile.h"

#include "engine/core/KEngineFiles.h"
#include "engine/core/KResourceInfo.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"

namespace Lark {

namespace {

bool IsFontPathSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// Both name the same folder, whichever separators they use.
bool SameFolder(std::u16string_view a, std::u16string_view b) {
    // Separators are matched one for one, so a doubled or missing one makes the folders differ, as
    // does letter case.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && !(IsFontPathSeparator(a[i]) && IsFontPathSeparator(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string TrueTypeFontFile(std::u16string_view path) {
    std::string narrow = NarrowString(path);
    const std::u16string fontsFolder = GetFontsFolder();
    if (fontsFolder.empty() || ToLower(PathFileName(path, false)) != u"arial.ttf" ||
        !SameFolder(PathFolder(path, true), fontsFolder)) {
        return narrow;
    }
    KResourceInfo info;
    if (KEngineFiles::getFileInfo(narrow, info)) {
        return narrow;
    }
    return NarrowString(fontsFolder + std::u16string(kDefaultFontStandIn));
}

}  // namespace Lark

/*
 * Builds the per-user folder path on first use and keeps it in gUserDataFolder.
 */
#include "framework/core/UserDataFolder.h"

#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "platform/system/Folders.h"

namespace Lark {

const std::u16string gCompanyName = u"Corvane";
std::u16string gProductName = u"Tesseld";
std::u16string gUserDataFolder;

std::u16string GetUserDataFolder() {
    // A path assigned beforehand is returned as it is, without making its folders.
    if (gUserDataFolder.empty()) {
        const std::string base = platform::applicationDataFolder();
        if (base.empty()) {
            return {};
        }
        const std::u16string folder = WidenString(base) + u"/" + gCompanyName + u"/" + gProductName + u"/";
        MakeDirs(folder);
        // Once kept, the path no longer follows gProductName.
        gUserDataFolder = folder;
    }
    return gUserDataFolder;
}

}  // namespace Lark

/*
 * Remembers one unreadable file and moves it aside before it is written over. NoteUnreadable
 * records the path and reason; PrepareWrite must be called before the write, and its result
 * obeyed.
 */
#include "framework/core/DamagedFileKeeper.h"

#include "framework/core/LarkLog.h"
#include "framework/core/LarkPaths.h"
#include "platform/system/FileReplace.h"

namespace Lark {

void DamagedFileKeeper::NoteUnreadable(std::string_view path, std::string_view reason) {
    if (path.empty() || !PathExists(path)) {
        damagedPath.clear();
        damagedReason.clear();
        return;
    }
    damagedPath = path;
    damagedReason = reason;
}

bool DamagedFileKeeper::PrepareWrite(std::string_view path) {
    // Paths are compared as text, so the writer must spell the path just as the reader did.
    if (damagedPath.empty() || path != damagedPath) {
        return true;
    }
    const std::string aside = platform::moveAside(damagedPath, kSuffix);
    if (aside.empty()) {
        LogMessage("The file \"%s\" could not be read (%s) nor moved aside; it is not written over.", damagedPath,
                   damagedReason);
        // The path stays remembered, so the next call tries the move again.
        return false;
    }
    LogMessage("The file \"%s\" could not be read (%s); it is kept as \"%s\" and a new one is written.", damagedPath,
               damagedReason, aside);
    damagedPath.clear();
    damagedReason.clear();
    return true;
}

}  // namespace Lark

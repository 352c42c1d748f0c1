#pragma once

#include <string>
#include <string_view>

namespace Lark {

// Keeps a player's file that is there but could not be read from being written over. The reader
// tells it about the file it could not read; before the first write over that file the writer asks
// it to move the file aside, beside itself as <name>.damaged (<name>.damaged.1, .2 ... when that
// name is taken), with one log line naming both files. Whatever was in the file, an empty file
// included, is then still on the disk for the player to look at.
class DamagedFileKeeper {
public:
    static constexpr std::string_view kSuffix = ".damaged";

    // After a failed read of the file at path, for the reason given: whatever is there is
    // remembered, in place of any file remembered before; nothing there forgets it.
    void NoteUnreadable(std::string_view path, std::string_view reason);
    // Before a write over path. When path is the remembered file, it is moved aside and forgotten.
    // True when the write may go ahead; false when the file could not be moved aside, so that the
    // write would destroy it (that too is logged, and it is tried again at the next write).
    bool PrepareWrite(std::string_view path);

    const std::string& GetDamagedPath() const { return damagedPath; }

private:
    std::string damagedPath;
    std::string damagedReason;
};

}  // namespace Lark

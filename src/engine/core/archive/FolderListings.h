#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace archive {

// The names of folders already walked, keyed by their letters folded to one case, so that a path
// component written in another case is matched without walking the folder again. A listing is
// used while the folder's modification and status-change times stay as they were when it was
// made, and only when those times lay one tick of the file system's clock before the walk (two
// seconds where the system cannot tell that tick): an entry added within the same tick as the
// change before it would leave them unchanged. The 256 folders used last are kept. Any thread.
class FolderListings {
public:
    // What a folder holds of one path component.
    struct Names {
        // The component itself, byte for byte.
        bool holdsComponent = false;
        // The smallest name that equals the component without regard to ASCII case.
        std::optional<std::string> smallest;
    };

    static FolderListings& get();

    // The names of the folder ("" for the working folder) that match the component; none of
    // them when the folder cannot be read. status is the folder's, as stat() just gave it.
    Names lookUp(const std::string& folder, const struct stat& status, std::string_view component);
    // The folders walked so far, for the tests.
    uint64_t getWalkCount() const;

private:
    struct Listing {
        int64_t modified = 0;
        int64_t changed = 0;
        bool settled = false;
        uint64_t lastUse = 0;
        // Folded name -> the names that fold to it, smallest first.
        std::unordered_map<std::string, std::vector<std::string>> names;
    };
    using Key = std::pair<uint64_t, uint64_t>;

    // A fresh listing of the folder in place of any older one; none when it cannot be read.
    Listing* walk(const std::string& folder);
    void dropLeastRecentlyUsed();

    mutable std::mutex lock;
    std::map<Key, Listing> listings;
    uint64_t uses = 0;
    uint64_t walks = 0;
};

}  // namespace archive

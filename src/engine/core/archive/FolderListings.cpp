/*
 * Tells which names in a folder equal a path component when ASCII case is ignored, using listings
 * cached by device and inode. lookUp compares the caller's stat() times with the cached listing
 * and has walk rebuild it when they differ or the listing is not settled. walk stores its result
 * in the table, making room first when the table is full. One mutex guards the table and both
 * counters; the private methods do not lock and rely on lookUp holding it.
 */
#include "engine/core/archive/FolderListings.h"

#include <algorithm>
#include <ctime>

#include "engine/core/AsciiCase.h"
#include "platform/system/Folders.h"

namespace archive {

namespace {

constexpr size_t kMaxFolders = 256;

int64_t nanoseconds(const timespec& time) {
    return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

// The wall clock, on the scale of the file system's times.
int64_t fileClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

std::string folderToWalk(const std::string& folder) {
    return folder.empty() ? "." : folder;
}

}  // namespace

FolderListings& FolderListings::get() {
    static FolderListings listings;
    return listings;
}

FolderListings::Names FolderListings::lookUp(const std::string& folder, const struct stat& status,
                                             std::string_view component) {
    // Held until the names are copied into the result, because listing points into the table and
    // another thread's walk could erase it.
    const std::lock_guard<std::mutex> guard(lock);
    const auto known = listings.find(Key(status.st_dev, status.st_ino));
    Listing* listing = known != listings.end() ? &known->second : nullptr;
    // An unsettled listing is rebuilt at each look-up, even when both times still match.
    if (listing == nullptr || !listing->settled || listing->modified != nanoseconds(status.st_mtim) ||
        listing->changed != nanoseconds(status.st_ctim)) {
        listing = walk(folder);
        if (listing == nullptr) {
            return {};
        }
    }
    // walk leaves lastUse at 0, so a new listing needs this stamp or it would be the next one
    // dropped.
    listing->lastUse = ++uses;
    const auto found = listing->names.find(foldAsciiCase(component));
    if (found == listing->names.end()) {
        return {};
    }
    const std::vector<std::string>& names = found->second;
    // With "DATA" and "Data" in the folder, the component "data" gives false and "DATA".
    return {std::find(names.begin(), names.end(), component) != names.end(), names.front()};
}

uint64_t FolderListings::getWalkCount() const {
    const std::lock_guard<std::mutex> guard(lock);
    return walks;
}

FolderListings::Listing* FolderListings::walk(const std::string& folder) {
    // The clock is read before the times, so that a change after the walk began cannot carry a
    // time that passes for settled.
    const int64_t start = fileClockNow();
    struct stat status {};
    if (stat(folderToWalk(folder).c_str(), &status) != 0) {
        return nullptr;
    }
    Listing fresh;
    fresh.modified = nanoseconds(status.st_mtim);
    fresh.changed = nanoseconds(status.st_ctim);
    // The later of the two times must lie more than one tick before the start: with a 10 ms tick,
    // a change 4 ms earlier leaves the listing unsettled.
    fresh.settled = std::max(fresh.modified, fresh.changed) <
                    start - platform::fileTimeResolutionNanoseconds(folderToWalk(folder));
    const bool walked = platform::walkFolder(folderToWalk(folder), [&](const char* name, bool) {
        std::vector<std::string>& names = fresh.names[foldAsciiCase(name)];
        // Inserting in sorted position keeps the smallest name in front, whatever order the walk
        // delivers.
        names.insert(std::upper_bound(names.begin(), names.end(), std::string_view(name)), name);
        return true;
    });
    ++walks;
    const Key key(status.st_dev, status.st_ino);
    if (!walked) {
        // The older listing goes too, since the walk began because it could no longer be used.
        listings.erase(key);
        return nullptr;
    }
    // Replacing a listing does not grow the table, so only a new folder pushes another out.
    if (listings.size() >= kMaxFolders && listings.count(key) == 0) {
        dropLeastRecentlyUsed();
    }
    Listing& kept = listings[key];
    kept = std::move(fresh);
    // Map elements stay in place when others come or go, so the pointer holds until this one is
    // erased.
    return &kept;
}

void FolderListings::dropLeastRecentlyUsed() {
    const auto oldest = std::min_element(listings.begin(), listings.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
    });
    if (oldest != listings.end()) {
        listings.erase(oldest);
    }
}

}  // namespace archive

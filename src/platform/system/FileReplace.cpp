#include "platform/system/FileReplace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kMaxNameLength = NAME_MAX;
constexpr std::string_view kSuffix = ".replacing";
constexpr int kMaxLinkHops = 40;
// A turn that does not take the temporary file has seen another writer finish with it; this many
// stand for writers that never stop.
constexpr int kMaxTurns = 1000;

class Descriptor {
public:
    explicit Descriptor(int value) : value(value) {}
    ~Descriptor() {
        if (value >= 0) {
            ::close(value);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool valid() const { return value >= 0; }
    int get() const { return value; }
    int release() {
        const int kept = value;
        value = -1;
        return kept;
    }

private:
    int value;
};

bool writeAll(int descriptor, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// FNV-1a: the same value in every run and every build.
uint64_t nameHash(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : text) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3u;
    }
    return hash;
}

struct PathParts {
    std::string folder;
    std::string name;
};

PathParts splitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file that a chain of symbolic links ends at, which need not exist yet; none for a loop or a
// link that cannot be read.
std::optional<std::string> followLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        char destination[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), destination, sizeof destination);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof destination) {
            return std::nullopt;
        }
        std::string next(destination, static_cast<size_t>(length));
        path = next.front() == '/' ? next : splitPath(path).folder + "/" + next;
    }
    return std::nullopt;
}

// Waits for the lock on the file, then tells whether the folder still holds it under the name
// (another writer may have renamed or removed it meanwhile). A file system without locks lets
// the writers go on unlocked, as they would without this turn-taking.
bool lockCurrent(int descriptor, int folder, const std::string& name) {
    while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A new, empty temporary file under the name, locked. One that a killed writer left behind is
// removed first; one that another writer is still filling is waited for.
int openTemporary(int folder, const std::string& name) {
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        Descriptor created(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (created.valid()) {
            if (lockCurrent(created.get(), folder, name)) {
                return created.release();
            }
            continue;
        }
        if (errno != EEXIST) {
            return -1;
        }
        // Not blocking: a named pipe under the name fails instead of waiting for a reader.
        const Descriptor left(::openat(folder, name.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!left.valid() && errno != ENOENT) {
            return -1;
        }
        if (left.valid() && lockCurrent(left.get(), folder, name)) {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
    return -1;
}

// The target's permission bits, when it exists, go to the new file before any byte does.
bool keepPermissions(int folder, const std::string& name, int file) {
    struct stat old {};
    if (::fstatat(folder, name.c_str(), &old, 0) != 0) {
        return errno == ENOENT;
    }
    return ::fchmod(file, old.st_mode & 0777) == 0;
}

// Renames without replacing a file that holds the new name. File systems without the no-replace
// rename get a hard link and an unlink; those without hard links a check and a plain rename.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (::link(from.c_str(), to.c_str()) == 0) {
        return ::unlink(from.c_str()) == 0;
    }
    if (errno != EPERM && errno != ENOTSUP) {
        return false;
    }
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string moveAside(const std::string& path, std::string_view suffix) {
    const std::optional<std::string> resolved = followLinks(path);
    struct stat status {};
    if (!resolved || ::lstat(resolved->c_str(), &status) != 0) {
        return {};
    }
    for (int number = 0; number <= kMaxAsideNumber; ++number) {
        std::string aside = *resolved + std::string(suffix);
        if (number > 0) {
            aside += '.';
            aside += std::to_string(number);
        }
        if (renameWithoutReplacing(*resolved, aside)) {
            return aside;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

std::string replacementName(const std::string& fileName) {
    std::string name = "." + fileName + std::string(kSuffix);
    if (name.size() <= kMaxNameLength) {
        return name;
    }
    // A long name keeps its start and a hash of the whole, so that long names stay apart.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(nameHash(fileName)));
    const size_t kept = kMaxNameLength - 2 - 16 - kSuffix.size();
    std::string shortened = ".";
    shortened.append(fileName, 0, kept).append("-").append(hash).append(kSuffix);
    return shortened;
}

bool replaceFile(const std::string& target, const uint8_t* bytes, size_t size) {
    if (target.empty() || target.back() == '/') {
        return false;
    }
    const std::optional<std::string> resolved = followLinks(target);
    if (!resolved) {
        return false;
    }
    const PathParts parts = splitPath(*resolved);
    if (parts.name.empty() || parts.name == "." || parts.name == "..") {
        return false;
    }
    const Descriptor folder(::open(parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        return false;
    }
    const std::string temporary = replacementName(parts.name);
    const Descriptor file(openTemporary(folder.get(), temporary));
    if (!file.valid()) {
        return false;
    }
    // Renamed while still locked, so that no other writer takes it for a leftover.
    if (!keepPermissions(folder.get(), parts.name, file.get()) || !writeAll(file.get(), bytes, size) ||
        ::fsync(file.get()) != 0 ||
        ::renameat(folder.get(), temporary.c_str(), folder.get(), parts.name.c_str()) != 0) {
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return false;
    }
    // The new name reaches the disk too. The old file is gone by now, so a failure here has
    // nothing left to report back to.
    ::fsync(folder.get());
    return true;
}

}  // namespace platform

#include "engine/core/archive/FolderPath.h"

#include <algorithm>

#include <sys/stat.h>

#include "engine/core/AsciiCase.h"
#include "engine/core/archive/ArchiveSupport.h"
#include "platform/system/Folders.h"

namespace archive {

namespace {

bool exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// The entry of the folder whose name equals the component without regard to case.
std::optional<std::string> matchInFolder(const std::string& folder, std::string_view component) {
    std::optional<std::string> best;
    platform::walkFolder(folder.empty() ? "." : folder, [&](const char* name, bool) {
        const std::string_view entry(name);
        if (sameIgnoringAsciiCase(entry, component) && (!best || entry < *best)) {
            best = std::string(entry);
        }
        return true;
    });
    return best;
}

std::string joined(const std::string& folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    std::string path = folder;
    if (path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

}  // namespace

std::optional<std::string> systemPath(std::string_view path) {
    if (path.size() > platform::kMaxPathLength) {
        return std::nullopt;
    }
    std::string converted(path);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}

std::optional<std::string> findForReading(std::string_view path) {
    const std::optional<std::string> written = systemPath(path);
    if (!written || written->empty()) {
        return std::nullopt;
    }
    if (exists(*written)) {
        return written;
    }
    std::string resolved = written->front() == '/' ? "/" : "";
    std::string_view rest = *written;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component.empty()) {
            continue;
        }
        std::string candidate = joined(resolved, component);
        if (component != "." && component != ".." && !exists(candidate)) {
            const std::optional<std::string> match = matchInFolder(resolved, component);
            if (!match) {
                return std::nullopt;
            }
            candidate = joined(resolved, *match);
        }
        resolved = std::move(candidate);
    }
    return resolved;
}

}  // namespace archive

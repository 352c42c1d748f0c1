#include "engine/core/archive/FolderPath.h"

#include <algorithm>
#include <vector>

#include <sys/stat.h>

#include "engine/core/archive/FolderListings.h"
#include "platform/system/Folders.h"

namespace archive {

namespace {

std::optional<struct stat> statusOf(const std::string& path) {
    struct stat status {};
    if (stat(path.empty() ? "." : path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

bool exists(const std::string& path) {
    return statusOf(path).has_value();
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

// The non-empty components of a path.
std::vector<std::string_view> componentsOf(std::string_view path) {
    std::vector<std::string_view> components;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        if (slash != 0) {
            components.push_back(path.substr(0, slash));
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return components;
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
    struct stat status {};
    return findForReading(path, status);
}

std::optional<std::string> findForReading(std::string_view path, struct stat& status) {
    const std::optional<std::string> written = systemPath(path);
    if (!written || written->empty()) {
        return std::nullopt;
    }
    if (const std::optional<struct stat> asWritten = statusOf(*written)) {
        status = *asWritten;
        return written;
    }
    // Usually only the last components are written in another case, so the search starts from
    // the longest leading run of components that exists as written: every component of an
    // existing path exists, so walking from the first one would keep these as they are.
    const std::vector<std::string_view> components = componentsOf(*written);
    const std::string root = written->front() == '/' ? "/" : "";
    std::vector<std::string> prefixes{root};
    for (const std::string_view component : components) {
        prefixes.push_back(joined(prefixes.back(), component));
    }
    size_t kept = components.size();
    std::optional<struct stat> folder;
    while (kept > 0 && !folder) {
        folder = statusOf(prefixes[--kept]);
    }
    if (!folder) {
        return std::nullopt;
    }
    std::string resolved = prefixes[kept];
    for (size_t index = kept; index < components.size(); ++index) {
        const std::string_view component = components[index];
        std::string candidate = joined(resolved, component);
        if (component == "." || component == "..") {
            resolved = std::move(candidate);
            continue;
        }
        // The first component after the run is known to be missing as written. For the others
        // the folder's listing tells whether the name is there at all; when it is, stat() has
        // the last word (a link may lead nowhere).
        const std::optional<struct stat> parent = index == kept ? folder : statusOf(resolved);
        if (!parent) {
            return std::nullopt;
        }
        const FolderListings::Names names = FolderListings::get().lookUp(resolved, *parent, component);
        if (index == kept || !names.holdsComponent || !exists(candidate)) {
            if (!names.smallest) {
                return std::nullopt;
            }
            candidate = joined(resolved, *names.smallest);
        }
        resolved = std::move(candidate);
    }
    // The last name may have come from its folder's listing alone.
    const std::optional<struct stat> found = statusOf(resolved);
    if (!found) {
        return std::nullopt;
    }
    status = *found;
    return resolved;
}

}  // namespace archive

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/archive/FolderPath.h"
#include "game/app/xml/MissingResources.h"
#include "game/app/xml/ReadDiskFile.h"
#include "game/scenes/AnimationFileFormat.h"
#include "game/scenes/CAnimation.h"
#include "platform/system/FileReplace.h"
#include "platform/system/RegularFile.h"

namespace {

// An .anm at the most the limits allow is smaller than this.
constexpr size_t kMaxAnmFileSize = size_t{256} << 20;

bool EndsWithAnm(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    const std::string tail = path.substr(path.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 'a' && (tail[2] | 0x20) == 'n' && (tail[3] | 0x20) == 'm';
}

// A relative path whose ".." parts never climb above the folder it is relative to.
bool StaysInside(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && path[1] == ':')) {
        return false;
    }
    int32_t depth = 0;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        end = end == std::string::npos ? path.size() : end;
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0) {
                return false;
            }
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

std::string SiblingBnm(const std::string& diskPath) {
    return diskPath.size() <= 3 ? std::string() : diskPath.substr(0, diskPath.size() - 3) + "bnm";
}

}  // namespace

bool CAnimation::MayConvert(const std::string& anmPath) {
    return EndsWithAnm(anmPath) && StaysInside(anmPath);
}

bool CAnimation::IsAnmConverted(const std::string& anmPath) {
    const std::optional<std::string> found = archive::findForReading(anmPath);
    FILE* const file = found ? platform::openRegularFile(found->c_str()) : nullptr;
    if (file == nullptr) {
        return true;
    }
    const int first = std::fgetc(file);
    std::fclose(file);
    return first == 'b';
}

bool CAnimation::ReadAnm(const std::string& anmPath, CAnimationCacheEntry& data) {
    const std::optional<std::string> found = archive::findForReading(anmPath);
    FILE* const file = found ? platform::openRegularFile(found->c_str()) : nullptr;
    if (file == nullptr) {
        if (!found) {
            Lark::ReportMissingResource("animation", anmPath);
        }
        return false;
    }
    const bool read = Lark::ReadAnmText(file, data);
    std::fclose(file);
    return read;
}

bool CAnimation::ReadBnm(const std::string& bnmPath, CAnimationCacheEntry& data) {
    const std::optional<std::string> found = archive::findForReading(bnmPath);
    std::string bytes;
    return found && Lark::ReadDiskFile(*found, Lark::kMaxBnmFileSize, bytes) && Lark::ReadBnmBytes(bytes, data);
}

bool CAnimation::WriteBnm(const std::string& bnmPath, const CAnimationCacheEntry& data) {
    if (bnmPath.empty()) {
        return false;
    }
    const std::string bytes = Lark::WriteBnmBytes(data);
    return platform::replaceFile(Lark::DiskPath(bnmPath), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool CAnimation::PrefixAnmFile(const std::string& anmPath) {
    const std::optional<std::string> found = archive::findForReading(anmPath);
    std::string bytes = "b";
    if (!found || !Lark::ReadDiskFile(*found, kMaxAnmFileSize, bytes)) {
        return false;
    }
    return platform::replaceFile(*found, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Files are found by the path as given, each missing folder or file name matched without regard to
// case (the key is lower-cased, data made on Windows mixes case); the .bnm is the sibling of the
// .anm found. Paths that may not be converted are only read.
CAnimationCacheEntry CAnimation::LoadData(const std::string& givenPath, const std::string& key) {
    CAnimationCache* const cache = CAnimationCache::Get();
    if (const CAnimationCacheEntry* cached = cache->Find(key)) {
        return *cached;
    }
    CAnimationCacheEntry data;
    data.path = key;
    const std::string bnmDiskPath = SiblingBnm(archive::findForReading(givenPath).value_or(Lark::DiskPath(givenPath)));
    if (!MayConvert(givenPath)) {
        ReadAnm(givenPath, data);
    } else if (!IsAnmConverted(givenPath)) {
        if (ReadAnm(givenPath, data)) {
            PrefixAnmFile(givenPath);
            WriteBnm(bnmDiskPath, data);
        }
    } else if (!ReadBnm(bnmDiskPath, data) && ReadAnm(givenPath, data)) {
        // A missing or damaged copy is made again from the text; a missing text makes none.
        WriteBnm(bnmDiskPath, data);
    }
    cache->Insert(data);
    return data;
}

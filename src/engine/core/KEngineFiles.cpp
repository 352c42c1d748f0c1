/*
 * Resolves a path against the opened archives in list order, then against the plain folder, and
 * stops at the first that answers. The look-ups share one helper, which makes sure the engine is
 * started, derives the archive name once and puts the caller's question to each candidate.
 * Archives are asked for the name without the data path, while the folder gets the path as the
 * caller gave it. The list and the folder archive are file-level state without locks.
 */
#include "engine/core/KEngineFiles.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsciiCase.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/KResourceFile.h"
#include "engine/core/archive/ArchiveSupport.h"
#include "engine/core/archive/FolderPath.h"
#include "engine/core/archive/KResourceArchiveDirect.h"
#include "engine/core/archive/KResourceArchiveTar.h"
#include "engine/core/archive/KResourceArchiveZip.h"

namespace {

// The archives that opened, oldest first, and the folder behind them.
std::vector<std::unique_ptr<KResourceArchive>> archives;
// Null until createFolderArchive runs, and again after closeAllArchives, so askEach tests it
// before use.
std::unique_ptr<KResourceArchiveDirect> folderArchive;

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// An empty data path matches nothing, so the path is then left whole. Either separator matches the
// other: "Data\Maps\a" starts with "data/maps".
bool startsWithDataPath(std::string_view path, std::string_view dataPath) {
    if (dataPath.empty() || path.size() < dataPath.size()) {
        return false;
    }
    return std::equal(dataPath.begin(), dataPath.end(), path.begin(), [](char a, char b) {
        return foldAsciiCase(a) == foldAsciiCase(b) || (isSeparator(a) && isSeparator(b));
    });
}

// The name the archives know: without the data path and one separator after it, with '/'.
std::optional<std::string> archiveName(std::string_view path) {
    const std::string& dataPath = KEngineSystem::getDataPath();
    if (startsWithDataPath(path, dataPath)) {
        path.remove_prefix(dataPath.size());
        // At most one separator goes: with a data path of "data", both "data/a.png" and
        // "DATA:a.png" leave "a.png".
        if (!path.empty() && (isSeparator(path.front()) || path.front() == ':')) {
            path.remove_prefix(1);
        }
    }
    return archive::systemPath(path);
}

// Asks each archive in list order, then the folder, until one answers.
template <class Ask>
bool askEach(std::string_view path, Ask ask) {
    // The folder archive is made by a step of the start chain, so this has to come before
    // folderArchive is tested.
    KEngineSystem::initialize();
    if (!archives.empty()) {
        // A path that has no archive name skips the archives but is still tried in the folder.
        if (const std::optional<std::string> name = archiveName(path)) {
            for (const std::unique_ptr<KResourceArchive>& archive : archives) {
                if (ask(*archive, *name)) {
                    return true;
                }
            }
        }
    }
    return folderArchive && ask(*folderArchive, path);
}

}  // namespace

int32_t KEngineFiles::addArchive(std::string_view path, int32_t flags, const char* password) {
    KEngineSystem::initialize();
    const std::string given(path);
    // When the search finds nothing, the path as given is still tried. The log message below also
    // uses the given path, not the found one.
    const std::string found = archive::findForReading(path).value_or(given);
    auto zip = std::make_unique<KResourceArchiveZip>();
    if (zip->openArchive(found.c_str(), flags, password) == KResourceArchive::kOk) {
        linkArchive(std::move(zip));
        return kOk;
    }
    zip.reset();
    auto tar = std::make_unique<KResourceArchiveTar>();
    if (tar->openArchive(found.c_str(), flags, password) == KResourceArchive::kOk) {
        linkArchive(std::move(tar));
        return kOk;
    }
    if ((flags & kOptionalArchive) == 0) {
        KEngineLog::log("Resource: missing archive '%s'", given.c_str());
    }
    return kCannotOpen;
}

bool KEngineFiles::getFileInfo(std::string_view path, KResourceInfo& info) {
    return askEach(path,
                   [&](KResourceArchive& archive, std::string_view name) { return archive.getFileInfo(name, info); });
}

bool KEngineFiles::loadFile(std::string_view path, uint8_t*& data, uint32_t& size) {
    return askEach(
            path, [&](KResourceArchive& archive, std::string_view name) { return archive.loadFile(name, data, size); });
}

int32_t KEngineFiles::openFile(std::string_view path, KResourceFile*& file) {
    // Cleared first, so a miss hands back a null pointer along with kNotFound, whatever the caller
    // passed in.
    file = nullptr;
    askEach(path, [&](KResourceArchive& archive, std::string_view name) {
        file = archive.openFile(name);
        return file != nullptr;
    });
    return file != nullptr ? kOk : kNotFound;
}

void KEngineFiles::closeFile(KResourceFile*& file) {
    delete file;
    file = nullptr;
}

void KEngineFiles::linkArchive(std::unique_ptr<KResourceArchive> archive) {
    if (archive) {
        archives.push_back(std::move(archive));
    }
}

int32_t KEngineFiles::getArchiveCount() {
    return static_cast<int32_t>(archives.size());
}

void KEngineFiles::closeAllArchives() {
    std::vector<std::unique_ptr<KResourceArchive>> closing;
    // The list is emptied before anything is deleted, so code that runs during a deletion sees no
    // archives instead of half-deleted ones. The loop then fixes the order as oldest first, which
    // the vector's own destructor does not promise.
    closing.swap(archives);
    for (std::unique_ptr<KResourceArchive>& archive : closing) {
        archive.reset();
    }
    folderArchive.reset();
}

void KEngineFiles::createFolderArchive() {
    if (!folderArchive) {
        folderArchive = std::make_unique<KResourceArchiveDirect>();
    }
}

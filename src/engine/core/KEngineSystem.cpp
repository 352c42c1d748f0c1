/*
 * Runs the engine's start steps once, registers the exit steps and resolves data file names
 * against the data path. The functions that read or set the description and the data path call
 * initialize first, so whichever is used first triggers the start. The current window is a plain
 * pointer that takes no part in this.
 */
#include "engine/core/KEngineSystem.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/sound/KSound.h"
#include "engine/core/text/FreeTypeLibrary.h"
#include "platform/system/Folders.h"
#include "platform/system/OsDescription.h"

namespace {

std::string osDescription;
std::string dataPath;
KWindow* currentWindow = nullptr;

void describeSystem() {
    osDescription = platform::osDescription();
    KEngineLog::log("System: running on %s", osDescription.c_str());
}

void findDataPath() {
    const std::optional<std::string> executable = platform::executablePath();
    if (executable) {
        // An executable /opt/game/app gives /opt/game; when the executable is unknown the path
        // stays empty.
        dataPath = executable->substr(0, executable->find_last_of('/'));
    }
    KEngineLog::log("System: data path is %s", dataPath.c_str());
}

using Step = void (*)();

// The engine's start chain, run once in this order.
constexpr std::array<Step, 4> kStartSteps = {describeSystem, KEngineSystem::initTimer, findDataPath,
                                             KEngineFiles::createFolderArchive};

// The exit chain, run once in this order after the entry function returns: the sound thread and
// device (the thread must not outlive what it services), then FreeType, then the archives.
constexpr std::array<Step, 3> kExitSteps = {KSound::shutdown, FreeTypeLibrary::release, KEngineFiles::closeAllArchives};

void runExitChain() {
    for (const Step step : kExitSteps) {
        step();
    }
}

}  // namespace

void KEngineSystem::initialize() {
    static std::once_flag started;
    // A start step must not call initialize, even through getDataPath: entering call_once again on
    // the same flag would hang.
    std::call_once(started, [] {
        for (const Step step : kStartSteps) {
            step();
        }
        // Registered after the steps, so the exit chain runs before the statics those steps
        // constructed are destroyed.
        std::atexit(runExitChain);
    });
}

const std::string& KEngineSystem::getOsDescription() {
    initialize();
    return osDescription;
}

const std::string& KEngineSystem::getDataPath() {
    initialize();
    return dataPath;
}

void KEngineSystem::setDataPath(std::string path) {
    // Starting first keeps findDataPath from overwriting the new path later.
    initialize();
    dataPath = std::move(path);
}

std::string KEngineSystem::getDataFilePath(std::string_view name) {
    initialize();
    // One leading character is dropped at most. With the data path /opt/game, \gfx\a.png becomes
    // /opt/game/gfx/a.png, while C:\a.png becomes C:/a.png without the data path.
    if (!name.empty() && (name.front() == '/' || name.front() == ':' || name.front() == '\\')) {
        name.remove_prefix(1);
    }
    std::string path;
    if (name.size() >= 2 && name[1] == ':') {
        path = name;
    } else {
        path.reserve(dataPath.size() + 1 + name.size());
        path = dataPath;
        path += '/';
        path += name;
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() > platform::kMaxPathLength) {
        KEngineLog::log("System: data file path too long, ERROR");
        return "";
    }
    return path;
}

KWindow* KEngineSystem::getCurrentWindow() {
    return currentWindow;
}

// Stores the pointer without owning it; null clears it.
void KEngineSystem::setCurrentWindow(KWindow* window) {
    currentWindow = window;
}

#pragma once

#include <filesystem>
#include <string>

#include "support/CapturingLogSink.h"
#include "support/FakeDesktop.h"
#include "support/FakeSoundBackend.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedWindowSource.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"
#include "support/WorkingFolderScope.h"

// Everything an application touches, made harmless while it lives: a program folder as the data
// path and working folder, a per-user folder, a desktop of 1280 x 1024, the recording renderer
// (windows are FakeWindows), the recording sound backend, a captured log and recorded message
// boxes. Applications made while it lives must be gone before it goes.
class AppEnvironment {
public:
    AppEnvironment();
    ~AppEnvironment();
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    TempFolder program;
    TempFolder user;
    FileRegistryScope files{program.path().string()};
    WorkingFolderScope working{std::filesystem::current_path()};
    ScriptedWindowSource platformWindows;
    RendererMakersScope makers{recordingRendererMakers()};
    FakeSoundBackend sound;
    TextStateScope textState;
    CapturingLogSink engineLog;
    MessageBoxRecorder boxes;

private:
    std::u16string previousUserFolder;
};

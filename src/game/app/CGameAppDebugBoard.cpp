#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineLog.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/ProgramRelativePath.h"
#include "game/app/profile/RecordFiles.h"
#include "game/app/rules/GameRules.h"
#include "platform/ui/OpenFileDialog.h"
#include "platform/window/WindowConstants.h"

// The debug board loader: with the rule gCanEnableF5, F5 asks for a board file under the program
// folder and switches to it.
namespace Lark {

namespace {

// Answers the chooser without showing it, for tests and scripted runs; read only while the rule
// allows the loader at all.
constexpr const char* kDebugBoardVariable = "VELLMARSH_DEBUG_BOARD";

}  // namespace

void CGameApp::RunDebugBoardLoader() {
    if (replaying) {
        ReplayBoardSwitch();
        return;
    }
    if (!KEngineInput::isKeyDown(KEngineInput::getKeyFromVirtualKey(platform::VK_F5))) {
        debugBoardKeyHeld = false;
        return;
    }
    // Once per press: a modal dialog takes the key's release, and a chooser that answers at once
    // would otherwise open again at every update the key is still held.
    if (debugBoardKeyHeld || !IsWindowActive() || !gCanEnableF5) {
        return;
    }
    debugBoardKeyHeld = true;
    const platform::OpenFileRequest request{NarrowString(gStartFolder) + "/data", "xml", "*.xml", kDebugBoardVariable};
    if (const std::optional<std::string> chosen = platform::chooseFileToOpen(request)) {
        const std::optional<std::string> loaded = LoadChosenBoard(*chosen);
        WidgetManager* const manager = GetWidgetManager();
        if (loaded && recording && manager != nullptr) {
            recordedEvents.push_back(std::make_unique<CBoardRecordEvent>(manager->GetUpdateCount(), *loaded));
        }
    }
    // The dialog took the release of a button held when it opened.
    if (WidgetManager* const manager = GetWidgetManager()) {
        if (Widget* const pressed = manager->GetLastDownWidget()) {
            manager->ForgetWidget(pressed);
        }
    }
}

std::optional<std::string> CGameApp::LoadChosenBoard(const std::string& chosen) {
    // The dialog may have moved the working folder, which every data path is relative to.
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::path(NarrowString(gStartFolder)), ignored);
    const std::optional<std::string> relative = ProgramRelativePath(WidenString(chosen), gStartFolder);
    if (!relative) {
        KEngineLog::log("Debug board loader: %s is not inside the program folder", chosen.c_str());
        return std::nullopt;
    }
    LoadBoard(*relative);
    return relative;
}

}  // namespace Lark

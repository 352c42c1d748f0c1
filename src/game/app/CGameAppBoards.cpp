/*
 * Chooses, builds and replaces the current board. A board is described by an XML file, read here
 * for its kind, which the factory needs, and again for its sounds file, which tells the outgoing
 * board what the new one loops. LoadBoard hands the old board to the deferred deletion, while
 * DeleteCurrentBoard destroys the current one on the spot. The widget tree is given plain pointers
 * to boards that currentBoard owns, so a board leaves the tree before it is given up.
 */
#include <algorithm>
#include <utility>

#include "framework/core/LarkLog.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CBoardFactory.h"
#include "game/app/CGameApp.h"
#include "game/app/xml/CXmlAttribute.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CBaseBoard.h"

// The current board and the switch to the next one.
namespace Lark {

namespace {

struct BoardKindName {
    const char* levelType;
    int32_t kind;
};
// The level_type text must match an entry exactly, case included: "credits_board" gives 5, while
// "Credits_Board" matches nothing and falls back to 3, the town.
constexpr BoardKindName kBoardKinds[] = {
        {"game_board", 1},    {"selectlevel_board", 2}, {"town_board", 3},    {"trophyroom_board", 4},
        {"credits_board", 5}, {"cut_scene", 6},         {"splash_screen", 7},
};
constexpr int32_t kGameAppBoardsTownKind = 3;

constexpr const char* kSplashesBoard = "data/splashes/splashes.xml";
constexpr const char* kStartCutSceneBoard = "data/cut_scenes/start_cut_scene/start_cut_scene.xml";
constexpr const char* kTownBoard = "data/town/town.xml";

}  // namespace

// The splash switch counts only for a new player; with newPlayer false the town is returned
// whatever showSplashes says.
const char* CGameApp::ChooseFirstBoard(bool newPlayer, bool showSplashes) {
    if (!newPlayer) {
        return kTownBoard;
    }
    return showSplashes ? kSplashesBoard : kStartCutSceneBoard;
}

int32_t CGameApp::GetBoardKind(const std::string& path) {
    std::string why;
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(path, &why);
    if (root == nullptr) {
        LogMessage("Board %s cannot be read (%s); the town board opens in its place", path.c_str(), why.c_str());
        return kGameAppBoardsTownKind;
    }
    const CXmlAttribute* const levelType = root->FindAttribute("level_type");
    if (levelType == nullptr) {
        LogMessage("Board %s has no level_type; the town board opens in its place", path.c_str());
        return kGameAppBoardsTownKind;
    }
    const auto* const found =
            std::find_if(std::begin(kBoardKinds), std::end(kBoardKinds),
                         [&](const BoardKindName& entry) { return levelType->value == entry.levelType; });
    if (found == std::end(kBoardKinds)) {
        LogMessage("Board %s has the unknown level_type \"%s\"; the town board opens in its place", path.c_str(),
                   levelType->value.c_str());
        return kGameAppBoardsTownKind;
    }
    return found->kind;
}

std::string CGameApp::GetBoardSoundsFile(const std::string& path) {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(path);
    return root != nullptr ? GetStringAttribute(*root, "sounds") : std::string();
}

std::vector<std::string> CGameApp::ReadLoopedSoundPaths(const std::string& soundsPath) {
    std::vector<std::string> looped;
    // An empty path is what GetBoardSoundsFile gives for a board without sounds, so it ends here
    // as an empty list, with no file read tried.
    if (soundsPath.empty()) {
        return looped;
    }
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(soundsPath);
    if (root == nullptr) {
        return looped;
    }
    for (int32_t index = 0; index < root->GetChildCount(); ++index) {
        const CXmlNode* const entry = root->GetChild(index);
        const CXmlAttribute* const loop = entry->FindAttribute("looped");
        const CXmlAttribute* const path = entry->FindAttribute("path");
        // An entry counts as looped by any value but the exact text "0", even an empty one; a
        // looped entry without a path is skipped.
        if (loop != nullptr && loop->value != "0" && path != nullptr) {
            looped.push_back(path->value);
        }
    }
    return looped;
}

void CGameApp::LoadBoard(const std::string& path) {
    LogMessage("Board: %s opened at update %u", path.c_str(), GetUpdateCount());
    // The old board's emitters go back to the pool first, so the new board can take them.
    StopAllEmitters();
    if (currentBoard != nullptr) {
        // Nothing of it runs in the rest of this pass, which may be its own update.
        currentBoard->frozen = true;
    }
    // The old board stays current while the new one is made.
    std::unique_ptr<CBaseBoard> oldBoard = std::exchange(currentBoard, CBoardFactory::Make(GetBoardKind(path), path));
    WidgetManager* const widgets = GetWidgetManager();
    if (widgets != nullptr) {
        // Open dialogs are closed before the new board is added and focused, so none stays over it
        // from the old board.
        for (int32_t slot = 0; slot < DialogSlotCount; ++slot) {
            if (widgets->GetDialog(slot) != nullptr) {
                widgets->KillDialogById(slot);
            }
        }
        EnsureMouseWidget();
    }
    // The switch also completes when the factory returns null: the old board still leaves and no
    // board is current.
    if (currentBoard != nullptr) {
        currentBoard->Resize(0, 0, GetWidth(), GetHeight());
        if (widgets != nullptr) {
            widgets->AddWidget(currentBoard.get());
            widgets->SetFocus(currentBoard.get());
        }
    }
    if (oldBoard != nullptr) {
        // If the new board's file or its sounds list cannot be read, the list passed is empty, so
        // no sound is named as shared with the new board.
        oldBoard->StopSoundsForSwitch(ReadLoopedSoundPaths(GetBoardSoundsFile(path)));
        if (widgets != nullptr) {
            widgets->RemoveWidget(oldBoard.get());
        }
        // The main loop's deferred deletion takes the board over.
        QueueWidgetDeletion(oldBoard.release());
    }
}

// Unlike LoadBoard this deletes at once, so it must not be reached from the board's own update.
// Without a widget manager the board is still deleted, and a second call does nothing.
void CGameApp::DeleteCurrentBoard() {
    if (currentBoard == nullptr) {
        return;
    }
    if (WidgetManager* const widgets = GetWidgetManager()) {
        widgets->RemoveWidget(currentBoard.get());
    }
    currentBoard.reset();
}

}  // namespace Lark

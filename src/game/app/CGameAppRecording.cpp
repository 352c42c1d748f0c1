#include <cstdio>
#include <string>
#include <string_view>

#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/UserDataFolder.h"
#include "framework/ui/widgets/CRecordEvent.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/RecordFiles.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CScreenFader.h"

namespace Lark {

void CGameApp::StartRecording() {
    recordName = ChooseRecordName();
    if (profileManager != nullptr) {
        profileManager->Save(WidenString(RecordProfilesFile(recordName)), false);
    }
}

void CGameApp::SaveRecording() {
    // Nothing is reported: a recording that cannot be written is simply not there.
    static_cast<void>(
            SaveXmlFile(std::string_view(RecordEventsFile(recordName)), *WriteRecordedEvents(recordedEvents)));
    static_cast<void>(randoms.Save(RecordRandomsFile(recordName)));
}

void CGameApp::StartPlayback(int32_t number) {
    recordName = RecordName(number);
    const std::string eventsFile = RecordEventsFile(recordName);
    std::string why;
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(std::string_view(eventsFile), &why);
    if (root == nullptr) {
        // The game runs as a normal one; whoever asked for the replay is told, whatever the log
        // setting, since nothing on the screen says that no replay runs.
        const std::string shown = gStartFolder.empty() ? eventsFile : NarrowString(gStartFolder) + "/" + eventsFile;
        std::fprintf(stderr, "No replay: the recording \"%s\" cannot be read (%s); the game runs normally.\n",
                     shown.c_str(), why.c_str());
        SetReplaying(false);
        recordName.clear();
        return;
    }
    ReadRecordedEvents(*root, recordedEvents);
    // The replay plays the recorded player, whose profiles and settings must not be saved over
    // the player's own: what the replay saves goes to a per-user folder of its own.
    const std::u16string replayFolder = GetUserDataFolder() + WidenString(recordName) + u"_replay/";
    MakeDirs(replayFolder);
    gUserDataFolder = replayFolder;
    profileManager = MakeProfileManager();
    profileManager->Load(WidenString(RecordProfilesFile(recordName)));
    // Without its numbers the replay answers every random request with 0.
    static_cast<void>(randoms.Load(RecordRandomsFile(recordName)));
}

void CGameApp::PlaybackStep() {
    WidgetManager* const manager = GetWidgetManager();
    if (!replaying || manager == nullptr) {
        return;
    }
    if (playbackPosition >= recordedEvents.size()) {
        ReportPlaybackEnd();
        return;
    }
    // Events recorded at one update count reached the widgets together, before the same update:
    // a move, a press and its release often come in one burst. Delivered one per update, the
    // release (and the board switch it asks for) would come updates later than it was recorded,
    // and every later event would meet another moment of the game.
    while (playbackPosition < recordedEvents.size()) {
        const CRecordEvent& event = *recordedEvents[playbackPosition];
        if (event.GetUpdateCount() > manager->GetUpdateCount()) {
            return;
        }
        switch (event.GetType()) {
            case kRecordedMouseDown:
                manager->MouseDown(event.GetX(), event.GetY(), GetRecordedButtonCode(event));
                break;
            case kRecordedMouseMove:
                manager->MouseMove(event.GetX(), event.GetY());
                break;
            case kRecordedMouseUp:
                manager->MouseUp(event.GetX(), event.GetY(), GetRecordedButtonCode(event));
                break;
            case kRecordedBoard:
                // Taken where the loader ran when it was recorded, after the manager's update.
                return;
            default:
                break;
        }
        ++playbackPosition;
    }
}

void CGameApp::ReplayBoardSwitch() {
    const WidgetManager* const manager = GetWidgetManager();
    if (manager == nullptr || playbackPosition >= recordedEvents.size()) {
        return;
    }
    const CRecordEvent& event = *recordedEvents[playbackPosition];
    if (event.GetType() != kRecordedBoard || event.GetUpdateCount() > manager->GetUpdateCount()) {
        return;
    }
    ++playbackPosition;
    // A path from the file, held to the program folder as a chosen one is.
    LoadChosenBoard(NarrowString(gStartFolder) + "/" + static_cast<const CBoardRecordEvent&>(event).GetPath());
}

void CGameApp::ReportPlaybackEnd() {
    if (playbackEndReported) {
        return;
    }
    playbackEndReported = true;
    // Whoever watches the replay learns that it is over and why the mouse still does nothing.
    std::fprintf(stderr,
                 "The replay of %s is over: its %zu recorded events have been delivered; the mouse stays ignored.\n",
                 recordName.c_str(), recordedEvents.size());
}

void CGameApp::EndFadesForReplay() {
    // A fade normally ends once its end has been drawn, and frames come as often as the machine
    // manages, one to ten updates apart. A recording and its replay must meet every fade's end at
    // the same update, so there it comes at the update after the last step: where it comes anyway
    // when every update is drawn.
    if (recording || replaying) {
        CScreenFader::Get().EndFinishedFade();
    }
}

}  // namespace Lark

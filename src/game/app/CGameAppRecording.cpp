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
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(std::string_view(RecordEventsFile(recordName)));
    if (root == nullptr) {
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
    if (!replaying || manager == nullptr || playbackPosition >= recordedEvents.size()) {
        return;
    }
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
        default:
            break;
    }
    ++playbackPosition;
}

}  // namespace Lark

#include "game/persons/CFrameSoundPlayer.h"

#include <algorithm>
#include <utility>

#include "framework/app/UpdateStep.h"
#include "framework/core/Truncate.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/CInteractionAction.h"
#include "game/app/rules/GameRules.h"
#include "game/app/rules/NameTables.h"

namespace {

// Volume a fading sound loses per update: it dies away in 0.5 s.
constexpr float kFrameSoundPlayerFadeStep = 2 * Lark::kUpdateSeconds;
constexpr int32_t kVolume = 100;
// A one-shot plays once at a time, a looped sound in at most two slots.
constexpr int32_t kOneShotCopies = 1;
constexpr int32_t kLoopedCopies = 2;

// The slot still holds the file it started with: slots are reused once a sound has ended. A slot
// that is paused (the window lost the focus) still holds it.
bool SlotStillHolds(int32_t soundId, const std::string& fileName) {
    return Lark::gGameApp != nullptr && soundId >= 0 &&
           Lark::PathsEqual(Lark::gGameApp->GetSoundName(soundId), fileName);
}

}  // namespace

CFrameSoundPlayer::CFrameSoundPlayer(std::string actionGroup, OneShot oneShot)
    : actionGroup(std::move(actionGroup)), oneShot(oneShot) {
}

CFrameSoundPlayer::~CFrameSoundPlayer() {
    Stop();
}

void CFrameSoundPlayer::RunFrameActions(int32_t wholeFrame, const std::string& animationName) {
    const auto found = Lark::gInteractionActions.find(actionGroup);
    if (found == Lark::gInteractionActions.end() || Lark::gGameApp == nullptr) {
        return;
    }
    for (const Lark::CInteractionAction& action : found->second) {
        if (action.frame != wholeFrame || action.animName != animationName || action.actionName != "play_sound") {
            continue;
        }
        const std::string& sound = action.actionParam;
        if (action.actionParam2 != "looped") {
            if (oneShot == OneShot::Stopped) {
                lastOneShotFile.clear();
                lastOneShotId = Lark::gGameApp->PlaySound(sound, false, kVolume, kOneShotCopies, &lastOneShotFile);
            } else {
                Lark::gGameApp->PlaySound(sound, false, kVolume, kOneShotCopies, nullptr);
            }
            continue;
        }
        const bool listed = std::any_of(sounds.begin(), sounds.end(),
                                        [&sound](const CFrameSound& playing) { return playing.soundName == sound; });
        if (!listed) {
            CFrameSound started;
            started.soundName = sound;
            started.animationName = animationName;
            started.soundId = Lark::gGameApp->PlaySound(sound, true, kVolume, kLoopedCopies, &started.fileName);
            sounds.push_back(std::move(started));
        }
    }
}

void CFrameSoundPlayer::Fade(const std::string& animationName) {
    for (auto sound = sounds.begin(); sound != sounds.end();) {
        if (sound->fading == 0) {
            // The fade starts with the next update.
            if (sound->animationName != animationName) {
                sound->fading = 1;
            }
            ++sound;
            continue;
        }
        sound->volume = std::max(sound->volume - kFrameSoundPlayerFadeStep, 0.0f);
        const bool ownSlot = SlotStillHolds(sound->soundId, sound->fileName);
        if (ownSlot) {
            Lark::gGameApp->SetSoundVolume(sound->soundId, Lark::TruncateToInt(sound->volume * kVolume));
        }
        if (sound->volume > 0) {
            ++sound;
            continue;
        }
        if (ownSlot) {
            Lark::gGameApp->StopSound(sound->soundId);
        }
        sound = sounds.erase(sound);
    }
}

void CFrameSoundPlayer::Stop() {
    // A one-shot that has ended is left alone, whatever its slot still holds.
    if (oneShot == OneShot::Stopped && SlotStillHolds(lastOneShotId, lastOneShotFile) &&
        Lark::gGameApp->IsSoundPlaying(lastOneShotId)) {
        Lark::gGameApp->StopSound(lastOneShotId);
    }
    lastOneShotFile.clear();
    lastOneShotId = -1;
    for (const CFrameSound& sound : sounds) {
        if (SlotStillHolds(sound.soundId, sound.fileName)) {
            Lark::gGameApp->StopSound(sound.soundId);
        }
    }
    sounds.clear();
}

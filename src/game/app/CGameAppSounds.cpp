/*
 * Plays sounds and music by name on top of the slot-based sound and music managers. A sound
 * request picks a slot, loads the file into it and returns the slot number, which later calls use
 * to change its volume or stop it; -1 means nothing was started, and those two calls ignore it.
 * Sound slots are recycled once idle, whereas a music track keeps its number. One track is current
 * at a time, and a new one fades in while the old fades out.
 */
#include <string>

#include "framework/core/LarkStrings.h"
#include "framework/core/MusicManager.h"
#include "framework/core/MusicSoundBase.h"
#include "framework/core/SoundManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/NameTables.h"
#include "game/app/xml/MissingResources.h"

namespace Lark {

// A one-shot request: the next PlaySound that passes the availability and copy checks clears it
// and looks for a slot through FindOrLoadSample. If that gives a slot, no group variant is picked
// and chosenName stays unwritten.
bool gReuseSoundOnce = false;

namespace {

// Slots of the sound and music managers.
constexpr int32_t kSlotCount = 256;
// A maximum of copies at least this high is no limit.
constexpr int32_t kUnlimitedCopies = 10;
// Volume units per update of the cross-fade between tracks.
constexpr float kMusicFadeSpeed = 0.4f;

}  // namespace

int32_t CGameApp::PlaySound(std::string_view name, bool loop, int32_t volume, int32_t maxCopies,
                            std::string* chosenName) {
    SoundManager* const sounds = GetSoundManager();
    if (sounds == nullptr || !IsSoundAvailable()) {
        return -1;
    }
    // With a maximum of 2, a third copy is refused while two still play; from 10 up nothing is
    // counted.
    if (maxCopies < kUnlimitedCopies && CountPlayingSounds(name) >= maxCopies) {
        return -1;
    }
    int32_t slot = -1;
    if (gReuseSoundOnce) {
        gReuseSoundOnce = false;
        slot = sounds->FindOrLoadSample(WidenString(name), volume);
    }
    if (slot < 0) {
        slot = sounds->GetFreeSampleId();
        if (slot < 0) {
            // Idle samples give up their slots only when none is free. While the window is
            // inactive this releases nothing, so the request then fails.
            ReleaseIdleSounds();
            slot = sounds->GetFreeSampleId();
            if (slot < 0) {
                return -1;
            }
        }
        std::string chosen(name);
        const ResourceIndexes::SoundGroups& groups = indexes.GetSoundGroups();
        // A group of two or more plays a random member; with a smaller group the name itself is
        // played and no random number is drawn.
        if (const auto group = groups.find(chosen); group != groups.end() && group->second.size() >= 2) {
            chosen = group->second[static_cast<size_t>(GameRandomInt(static_cast<int32_t>(group->second.size())))];
        }
        // Written before the load, so the caller gets the name even when loading fails.
        if (chosenName != nullptr) {
            *chosenName = chosen;
        }
        if (!sounds->LoadSample(slot, WidenString(chosen), volume)) {
            ReportMissingResource("sound", chosen);
            return -1;
        }
    }
    if (loop) {
        sounds->SetSampleLooping(slot, true);
    }
    sounds->SetSampleVolume(slot, volume);
    sounds->PlaySample(slot);
    return slot;
}

void CGameApp::PreloadSound(std::string_view name, int32_t volume) {
    SoundManager* const sounds = GetSoundManager();
    if (sounds == nullptr || !IsSoundAvailable()) {
        return;
    }
    const int32_t slot = sounds->FindOrLoadSample(WidenString(name), volume);
    if (slot >= 0) {
        sounds->SetSampleVolume(slot, volume);
    }
}

// Asking can itself load the sound, since the slot comes from FindOrLoadSample. A group name is
// not expanded to its variants here, unlike in CountPlayingSounds.
bool CGameApp::IsSoundPlayingByName(std::string_view name, int32_t* slot) {
    SoundManager* const sounds = GetSoundManager();
    const int32_t found =
            sounds != nullptr && IsSoundAvailable() ? sounds->FindOrLoadSample(WidenString(name), 100) : -1;
    if (slot != nullptr) {
        *slot = found;
    }
    return found >= 0 && sounds->IsSamplePlaying(found);
}

int32_t CGameApp::CountPlayingSounds(std::string_view name) {
    SoundManager* const sounds = GetSoundManager();
    if (sounds == nullptr || !IsSoundAvailable()) {
        return 0;
    }
    const ResourceIndexes::SoundGroups& groups = indexes.GetSoundGroups();
    const auto group = groups.find(std::string(name));
    int32_t count = 0;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (sounds->IsSampleIdFree(slot) || !sounds->IsSamplePlaying(slot)) {
            continue;
        }
        const std::string playing = sounds->GetSampleName(slot);
        if (group != groups.end()) {
            for (const std::string& variant : group->second) {
                if (variant == playing) {
                    ++count;
                    // One slot counts once, even if the group lists the same variant twice.
                    break;
                }
            }
        } else if (PathsEqual(playing, name)) {
            ++count;
        }
    }
    return count;
}

std::string CGameApp::GetSoundName(int32_t slot) {
    SoundManager* const sounds = GetSoundManager();
    return sounds != nullptr && IsSoundAvailable() ? sounds->GetSampleName(slot) : std::string();
}

void CGameApp::SetSoundVolume(int32_t slot, int32_t volume) {
    if (SoundManager* const sounds = GetSoundManager(); sounds != nullptr && slot != -1) {
        sounds->SetSampleVolume(slot, volume);
    }
}

bool CGameApp::IsSoundPlaying(int32_t slot) {
    SoundManager* const sounds = GetSoundManager();
    return sounds != nullptr && sounds->IsSamplePlaying(slot);
}

void CGameApp::StopSound(int32_t slot) {
    SoundManager* const sounds = GetSoundManager();
    if (sounds == nullptr || slot == -1) {
        return;
    }
    if (sounds->IsSampleLooping(slot)) {
        sounds->StopSampleFade(slot);
    }
    sounds->StopSample(slot);
}

// Samples that were preloaded but are not playing are released as well.
void CGameApp::ReleaseIdleSounds() {
    SoundManager* const sounds = GetSoundManager();
    if (sounds == nullptr || !IsWindowActive() || !IsSoundAvailable()) {
        return;
    }
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (!sounds->IsSampleIdFree(slot) && !sounds->IsSamplePlaying(slot)) {
            sounds->ReleaseSample(slot);
        }
    }
}

int32_t CGameApp::MusicSlot(const std::string& key) {
    if (const auto found = musicIds.find(key); found != musicIds.end()) {
        return found->second;
    }
    // The map's size serves as the next number (0, 1, 2 and so on), which stays unique only as
    // long as no entry is removed.
    const auto slot = static_cast<int32_t>(musicIds.size());
    if (slot >= kSlotCount) {
        return -1;
    }
    // A stream that fails to load keeps its number all the same.
    GetMusicManager()->LoadMusic(slot, WidenString(key));
    musicIds.emplace(key, slot);
    return slot;
}

int32_t CGameApp::PlayMusic(std::string_view path, bool loop) {
    if (!ResourceFileExists(path)) {
        ReportMissingResource("music", path);
    }
    MusicManager* const music = GetMusicManager();
    if (music == nullptr || !IsSoundAvailable()) {
        return -1;
    }
    currentMusicPath = NormalizePath(path);
    // A track that ended by itself is forgotten, so asking for it again starts it instead of being
    // taken for already playing.
    if (currentMusicId != -1 && !music->IsMusicPlaying(currentMusicId)) {
        currentMusicId = -1;
    }
    const int32_t slot = MusicSlot(currentMusicPath);
    if (slot < 0 || slot == currentMusicId) {
        return slot;
    }
    if (currentMusicId != -1) {
        music->FadeOutMusic(currentMusicId, kMusicFadeSpeed);
    }
    // The track may still be fading out from an earlier switch, as when going from one track to
    // another and quickly back.
    music->StopMusic(slot);
    music->SetMusicVolume(slot, 100);
    if (GetMusicVolume() == 0) {
        music->PlayMusic(slot);
    } else {
        music->PlayMusicFaded(slot, 0, kMusicFadeSpeed, !loop);
    }
    currentMusicId = slot;
    return slot;
}

// Despite the name, two copies may overlap. Without an app it returns -1.
int32_t PlaySoundOnce(std::string_view name) {
    constexpr int32_t kFullVolume = 100;
    constexpr int32_t kCopies = 2;
    return gGameApp != nullptr ? gGameApp->PlaySound(name, false, kFullVolume, kCopies, nullptr) : -1;
}

}  // namespace Lark

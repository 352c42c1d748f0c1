/*
 * Chooses the board's music and keeps its ambient and delayed sounds. LoadSounds and AddSound fill
 * ambientSounds; fading and stopping change only the state of an entry, which UpdateAmbientSounds
 * erases once it has finished. InitMusic has to run before the first UpdateMusic, or a track
 * carried over from before would be replaced.
 */
#include <algorithm>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkLog.h"
#include "framework/core/MusicManager.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CAmbientSound.h"
#include "game/scenes/CBaseBoard.h"

// The board's music playlist, its ambient sounds and its one-off delayed sounds.
namespace Lark {

namespace {

constexpr int32_t kFullVolume = 100;
// Further draws for a track other than the last one before giving in.
constexpr int32_t kTrackRedraws = 15;

}  // namespace

// Appends to the list, so a second call for the same file would double its sounds.
void CBaseBoard::LoadSounds(const std::string& path) {
    std::string why;
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(path, &why);
    if (root == nullptr) {
        LogMessage("Ambient sounds %s cannot be read (%s); the board goes without its ambient sounds", path.c_str(),
                   why.c_str());
        return;
    }
    const CXmlAttribute* const volumeAttribute = root->FindAttribute("volume");
    const float percent = volumeAttribute != nullptr ? ReadDecimalFloat(volumeAttribute->value) : 100.0f;
    // The attribute is a percentage: 50 gives 0.5, 150 is held at 1, and a missing one counts as
    // 100.
    const float volume = std::clamp(percent / 100.0f, 0.0f, 1.0f);
    for (int32_t index = 0; index < root->GetChildCount(); ++index) {
        auto sound = std::make_unique<CAmbientSound>();
        sound->volume = volume;
        sound->ReadXml(*root->GetChild(index));
        ambientSounds.push_back(std::move(sound));
    }
}

void CBaseBoard::LoadBoardSounds() {
    if (!soundsPath.empty()) {
        LoadSounds(soundsPath);
    }
}

// The sound loops until something stops or fades it. Delay and speed count only with fadeIn;
// without it the sound starts at once.
void CBaseBoard::AddSound(const std::string& name, bool fadeIn, float delay, float speed) {
    auto sound = std::make_unique<CAmbientSound>();
    sound->path = name;
    sound->looped = true;
    sound->ambientLevel = false;
    if (fadeIn) {
        sound->StartFadeIn(speed);
        sound->startDelay = delay;
    } else {
        sound->Play();
    }
    ambientSounds.push_back(std::move(sound));
}

// Acts on each sound with this path. Without fade they stop at once; with it, startDelay serves as
// the wait before the fade-out, and the sound is marked for removal once silent.
void CBaseBoard::FadeSoundsByPath(const std::string& name, bool fade, float delay, float speed) {
    for (const std::unique_ptr<CAmbientSound>& sound : ambientSounds) {
        if (!PathsEqual(sound->path, name)) {
            continue;
        }
        if (!fade) {
            sound->Stop();
            continue;
        }
        sound->FadeOut(speed);
        sound->startDelay = delay;
        sound->removeWhenStopped = true;
    }
}

void CBaseBoard::AddDelayedSound(const std::string& name, float delay, int32_t maxCopies) {
    delayedSounds.push_back(DelayedSound{name, delay, maxCopies});
}

// A delay of 0 or less plays at the next update. The entry is dropped after its turn even when
// there is no app to play it.
void CBaseBoard::UpdateDelayedSounds() {
    std::erase_if(delayedSounds, [](DelayedSound& sound) {
        sound.delay -= kUpdateSeconds;
        if (sound.delay > 0) {
            return false;
        }
        if (gGameApp != nullptr) {
            gGameApp->PlaySound(sound.path, false, kFullVolume, sound.maxCopies, nullptr);
        }
        return true;
    });
}

void CBaseBoard::InitMusic() {
    for (std::string& track : musicPlaylist) {
        track = NormalizePath(track);
    }
    if (gGameApp == nullptr) {
        return;
    }
    const std::string& playing = gGameApp->GetCurrentMusicPath();
    // The search compares exact strings, hence the normalizing above. Taking over the id of a
    // listed track that already plays lets UpdateMusic leave it running.
    if (std::find(musicPlaylist.begin(), musicPlaylist.end(), playing) != musicPlaylist.end()) {
        musicId = gGameApp->GetCurrentMusicId();
    }
}

void CBaseBoard::UpdateMusic() {
    if (musicPlaylist.empty() || gGameApp == nullptr) {
        return;
    }
    MusicManager* const music = gGameApp->GetMusicManager();
    // The current track stays only while it is still playing and is still the app's current music;
    // if other music took its place, a new track is picked.
    if (musicId >= 0 && music != nullptr && music->IsMusicPlaying(musicId) &&
        gGameApp->GetCurrentMusicId() == musicId) {
        return;
    }
    const int32_t count = static_cast<int32_t>(musicPlaylist.size());
    std::string track = musicPlaylist.front();
    if (count > 1) {
        track = musicPlaylist[static_cast<size_t>(GameRandomInt(count))];
        // The limit matters for a list that holds one path several times, where drawing until the
        // track differs might never end.
        for (int32_t draw = 0; draw < kTrackRedraws && PathsEqual(track, lastTrack); ++draw) {
            track = musicPlaylist[static_cast<size_t>(GameRandomInt(count))];
        }
    }
    lastTrack = track;
    // Played once: when it ends, the next update picks another.
    musicId = gGameApp->PlayMusic(lastTrack, false);
}

// Sounds that the next board loops too are left untouched and play on across the switch.
void CBaseBoard::StopSoundsForSwitch(const std::vector<std::string>& loopedPaths) {
    for (const std::unique_ptr<CAmbientSound>& sound : ambientSounds) {
        const bool nextBoardLoopsIt =
                std::any_of(loopedPaths.begin(), loopedPaths.end(),
                            [&sound](const std::string& path) { return PathsEqual(sound->path, path); });
        if (!nextBoardLoopsIt) {
            sound->Stop();
        }
    }
}

}  // namespace Lark

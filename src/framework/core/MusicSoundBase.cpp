/*
 * Keeps the process-wide volumes and suspend state in step with the installed backend, and loads
 * sounds for the derived managers. Each volume call passes both volumes to the backend, taking the
 * one that is not changing from its stored copy. LoadSound makes a sound, lets the caller's
 * callback load it, and hands over ownership only if that succeeded.
 */
#include "framework/core/MusicSoundBase.h"

#include "framework/core/LarkLog.h"
#include "framework/core/SoundBackend.h"

namespace Lark {

namespace {

// Compared unsigned, so a negative volume is out of range as well.
bool IsValidVolume(int32_t volume) {
    return static_cast<uint32_t>(volume) <= 100u;
}

}  // namespace

uint8_t gSoundSuspended = 0;
int32_t MusicSoundBase::musicVolume = 70;
int32_t MusicSoundBase::soundVolume = 70;
bool (*MusicSoundBase::isInBackground)() = nullptr;

MusicSoundBase::MusicSoundBase() : deviceSound(GetSoundBackend().makeSound()) {
}

MusicSoundBase::~MusicSoundBase() = default;

void MusicSoundBase::SetGlobalMusicVolume(int32_t volume) {
    if (!IsValidVolume(volume)) {
        LogText("WARNING : Invalid music volume.");
        return;
    }
    GetSoundBackend().setGlobalVolumes(volume, soundVolume);
    musicVolume = volume;
}

void MusicSoundBase::SetGlobalSoundVolume(int32_t volume) {
    if (!IsValidVolume(volume)) {
        LogText("WARNING : Invalid sound volume.");
        return;
    }
    GetSoundBackend().setGlobalVolumes(musicVolume, volume);
    soundVolume = volume;
}

int32_t MusicSoundBase::GetGlobalMusicVolume() {
    return musicVolume;
}

int32_t MusicSoundBase::GetGlobalSoundVolume() {
    return soundVolume;
}

void MusicSoundBase::SuspendAll() {
    gSoundSuspended = 1;
    GetSoundBackend().suspendAll();
}

void MusicSoundBase::ResumeAll() {
    gSoundSuspended = 0;
    GetSoundBackend().resumeAll();
}

void MusicSoundBase::SetBackgroundQuery(bool (*query)()) {
    isInBackground = query;
}

std::unique_ptr<SlotSound> MusicSoundBase::LoadSound(const std::function<bool(SlotSound& sound)>& load) {
    SoundBackend& backend = GetSoundBackend();
    std::unique_ptr<SlotSound> sound = backend.makeSound();
    // Goes straight to the backend rather than through ResumeAll, so gSoundSuspended keeps its
    // value across a load.
    backend.resumeAll();
    const bool loaded = load(*sound);
    // Asked before the result is looked at, so a failed load in the background also leaves the
    // sounds suspended again.
    if (isInBackground != nullptr && isInBackground()) {
        backend.suspendAll();
    }
    if (!loaded) {
        sound.reset();
    }
    return sound;
}

bool IsSoundAvailable() {
    return GetSoundBackend().hasDevice();
}

}  // namespace Lark

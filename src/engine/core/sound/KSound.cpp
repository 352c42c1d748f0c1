/*
 * Brings a sound into being, empties it again and turns its volume and pan into platform levels.
 * The constructor links the sound into a shared list, and the destructor unlinks it before
 * freeing, so the sound thread cannot reach a sound that is going away. A change of volume, its
 * own or a global one, ends in effectiveLevel, whose result indexes the decibel table.
 */
#include "engine/core/sound/KSound.h"

#include <algorithm>

#include <vorbis/vorbisfile.h>

#include "platform/audio/SoundBuffer.h"

KSound::KSound() : KObjectListable(Unlinked{}), ogg(std::make_unique<OggVorbis_File>()) {
    format.extraSize = 18;
    savedPositions.fill(kNoSavedPosition);
    if (!sInitialised) {
        initDevice();
    }
    const KEngineLock::Scope lock(sSoundLock);
    linkTo(sAllSounds);
}

KSound::~KSound() {
    {
        const KEngineLock::Scope lock(sSoundLock);
        unlink();
        // With active cleared, freeSound skips deactivate for a sound that is already off its
        // list.
        active = false;
    }
    freeSound();
}

void KSound::freeSound() {
    // Under the lock: a stream started or left on the active list while sounds were suspended is
    // still serviced by the thread, so it leaves the list before its buffers go.
    const KEngineLock::Scope lock(sSoundLock);
    if (isStream) {
        stopStream();
    }
    // Also the decoder of a stream that got no buffer (no device).
    closeOgg();
    // stopStream does nothing while suspended, so a stream can still be active here.
    if (active) {
        deactivate();
    }
    releaseInstances();
    loaded = false;
    isStream = false;
    halfBuffer.reset();
    fileBytes.reset();
    fileSize = 0;
    readPosition = 0;
    restartCallback = nullptr;
    fillCallback = nullptr;
    userValue = nullptr;
}

void KSound::clearPauseState() {
    paused = false;
    pausedBySuspendAll = false;
    savedPositions.fill(kNoSavedPosition);
}

void KSound::releaseInstances() {
    for (std::unique_ptr<platform::audio::SoundBuffer>& buffer : buffers) {
        if (buffer) {
            buffer->stop();
            buffer.reset();
        }
    }
    duplicated.fill(false);
}

void KSound::setVolume(int32_t newVolume) {
    // The value is kept even when the sound is empty or suspended; only the buffers stay as they
    // are.
    volume = newVolume;
    if (!loaded || sSuspended) {
        return;
    }
    for (const std::unique_ptr<platform::audio::SoundBuffer>& buffer : buffers) {
        if (buffer) {
            buffer->setVolume(sVolumeTable[effectiveLevel()]);
        }
    }
}

void KSound::setLoop(bool newLoop) {
    loop = newLoop;
}

void KSound::setGlobalVolumes(int32_t music, int32_t sound) {
    if (sSuspended) {
        return;
    }
    const KEngineLock::Scope lock(sSoundLock);
    sMusicVolume = music;
    sSoundVolume = sound;
    const auto apply = [](KSound& each) {
        // Setting the unchanged volume again recomputes the level from the new global volumes.
        each.setVolume(each.volume);
    };
    KObjectListable::forEach<KSound>(sActiveStreams, apply);
    KObjectListable::forEach<KSound>(sAllSounds, apply);
}

// Volume 80 under a global volume of 50 gives level 40. Full volume, 100 under 100, gives 100 and
// is clamped to 99, so entry 100 of the table is not used here.
int32_t KSound::effectiveLevel() const {
    // 64 bits: the volumes are stored unchecked.
    const int64_t scaled = int64_t{volume} * (isStream ? sMusicVolume : sSoundVolume) / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(scaled, 0, 99));
}

void KSound::applyLevel(platform::audio::SoundBuffer& buffer) const {
    buffer.setVolume(sVolumeTable[effectiveLevel()]);
    buffer.setPan(sPanTable[std::clamp(pan, -100, 100) + 100]);
}

void KSound::setFormat(uint32_t channels, uint32_t rate, uint32_t bits) {
    format = platform::audio::makePcmFormat(channels, rate, bits);
    format.extraSize = 18;
}

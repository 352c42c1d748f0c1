// Streams: one looping buffer of two halves, refilled by the sound thread.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/KEngineLog.h"
#include "engine/core/sound/KSound.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"

bool KSound::loadStream(const char* path) {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    // A file that cannot be read fails here, before openOggStream frees the stream already loaded.
    return loadWholeFile(path, bytes, size) && openOggStream(std::move(bytes), size);
}

bool KSound::openOggStream(std::unique_ptr<uint8_t[]> bytes, uint32_t size) {
    freeSound();
    clearPauseState();
    // Must be set before createStreamBuffer, which sizes both the buffer and the staging memory
    // from it.
    halfBufferSize = kStreamHalfBytes;
    type = kTypeOgg;
    fileBytes = std::move(bytes);
    fileSize = size;
    if (!openOgg()) {
        fileBytes.reset();
        fileSize = 0;
        return false;
    }
    createStreamBuffer();
    return true;
}

// The old sound is freed before the arguments are checked, so a missing fill callback or a size of
// 0 or less leaves the sound empty.
void KSound::setCustomStream(uint32_t channels, uint32_t bitsPerSample, int32_t sampleRate, RestartCallback restart,
                             FillCallback fill, void* user, int32_t halfBufferBytes) {
    freeSound();
    clearPauseState();
    if (fill == nullptr || halfBufferBytes <= 0) {
        return;
    }
    // Custom streams carry the Ogg type too; what sets them apart elsewhere is a non-null
    // fillCallback.
    type = kTypeOgg;
    restartCallback = restart;
    fillCallback = fill;
    userValue = user;
    halfBufferSize = halfBufferBytes;
    // Values that no format field can hold become 0, which no buffer accepts.
    const auto narrow = [](uint32_t value) {
        // Cut down to 16 bits, 65537 would turn into 1, which looks like a valid value; 0 does
        // not.
        return value <= 0xFFFF ? value : 0;
    };
    setFormat(narrow(channels), sampleRate > 0 ? static_cast<uint32_t>(sampleRate) : 0, narrow(bitsPerSample));
    createStreamBuffer();
}

// Also used to replace a lost buffer, in which case the staging memory is kept. On failure loaded
// becomes false, so playStream goes no further.
void KSound::createStreamBuffer() {
    const uint64_t bufferBytes = uint64_t{2} * static_cast<uint32_t>(halfBufferSize);
    bool created = false;
    if (sDevice && bufferBytes <= platform::audio::kBufferSizeMax) {
        try {
            if (!halfBuffer) {
                halfBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(halfBufferSize));
            }
            created = createBuffer(static_cast<uint32_t>(bufferBytes), 0);
        } catch (const std::bad_alloc&) {
            created = false;
        }
    }
    if (created) {
        loaded = true;
        instanceCount = 1;
        isStream = true;
    } else {
        halfBuffer.reset();
        loaded = false;
    }
}

void KSound::playStream(bool newLoop) {
    {
        const KEngineLock::Scope lock(sSoundLock);
        // Playing does not lift a pause: the stream must be resumed or stopped first. During
        // suspension the call goes on, and the stream is parked at the end of this method.
        if (paused && !sSuspended) {
            return;
        }
    }
    stopStream();
    if (!loaded || instanceCount < 1) {
        return;
    }
    {
        // Off the active list before the halves are filled here without the lock (stopStream
        // leaves a stream there while sounds are suspended).
        const KEngineLock::Scope lock(sSoundLock);
        if (active) {
            deactivate();
        }
        // Looping stays off while both halves are filled, so these fills do not wrap to the start;
        // the requested value is set under the lock at the end.
        streamLoop = false;
        streamEnding = false;
        currentInstance = 0;
    }
    if (fillCallback != nullptr && restartCallback != nullptr) {
        restartCallback(userValue);
    }
    if (fillStreamHalf(0) != StreamFill::sound || fillStreamHalf(1) != StreamFill::sound) {
        return;
    }
    platform::audio::SoundBuffer* buffer = buffers[0].get();
    buffer->setVolume(sVolumeTable[effectiveLevel()]);
    buffer->setCurrentPosition(0);
    SoundResult played = buffer->play(0, 0, platform::audio::kPlayLooping);
    if (played == platform::audio::kSoundBufferLost) {
        KEngineLog::log("Sound: buffer lost, re-creating for stream");
        // A new buffer is silent: start the stream over into it.
        createStreamBuffer();
        buffer = buffers[0].get();
        if (buffer != nullptr) {
            // The fills above have already consumed the opening of the track, so the source must
            // go back before the new buffer is filled.
            restartStream();
            if (fillStreamHalf(0) == StreamFill::sound && fillStreamHalf(1) == StreamFill::sound) {
                buffer->setVolume(sVolumeTable[effectiveLevel()]);
                buffer->setCurrentPosition(0);
                played = buffer->play(0, 0, platform::audio::kPlayLooping);
            }
        }
    }
    if (played != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: Play returned 0x%X for stream, WARNING", played);
    }
    const KEngineLock::Scope lock(sSoundLock);
    // Activated only now: the sound thread must not refill halves while they are being filled here
    // without the lock.
    activate();
    streamLoop = newLoop;
    if (sSuspended) {
        // Started in the background: it waits, paused, for resumeAll like the streams it found.
        pauseStreamNow();
        pausedBySuspendAll = paused;
    }
}

void KSound::stopStream() {
    if (sSuspended) {
        return;
    }
    const KEngineLock::Scope lock(sSoundLock);
    if (active) {
        deactivate();
    }
    if (loaded && isStream && buffers[0]) {
        buffers[0]->stop();
        // An Ogg stream is rewound here, ready for the next play. A custom one is restarted by
        // playStream through its callback.
        if (fillCallback == nullptr) {
            rewindOgg();
        }
    }
    savedPositions[0] = kNoSavedPosition;
    paused = false;
    streamLoop = false;
    streamEnding = false;
}

// The sound leaves its current list before joining the other, and active follows the move. The
// shown callers of this method and of deactivate hold sSoundLock.
void KSound::activate() {
    unlink();
    linkTo(sActiveStreams);
    active = true;
    wakeSoundThread();
}

void KSound::deactivate() {
    unlink();
    linkTo(sAllSounds);
    active = false;
}

void KSound::serviceStream() {
    if (!buffers[0] || paused) {
        return;
    }
    uint32_t cursor = 0;
    if (buffers[0]->getCurrentPosition(&cursor, nullptr) != platform::audio::kSoundOk) {
        return;
    }
    if (streamEnding) {
        // The silence after the last sound is not played out: a track played again follows at once.
        if (hasPlayedStreamEnd(cursor)) {
            stopStream();
        }
        return;
    }
    const uint32_t half = static_cast<uint32_t>(halfBufferSize);
    int32_t left = -1;
    // currentInstance is the half the cursor was last seen in. Once the cursor has left it, that
    // half is free to refill: with halves of 1000 bytes, a cursor at 1200 while currentInstance is
    // 0 makes it 1 and refills half 0.
    if (currentInstance == 0 && cursor >= half) {
        left = 0;
        currentInstance = 1;
    } else if (currentInstance == 1 && cursor < half) {
        left = 1;
        currentInstance = 0;
    }
    if (left < 0) {
        return;
    }
    const StreamFill fill = fillStreamHalf(left);
    // A looping stream wraps inside fillStreamHalf, so running out of data does not end it here.
    if (streamLoop) {
        return;
    }
    if (fill == StreamFill::failed) {
        // The half still holds what it played before: it must not play again.
        stopStream();
    } else if (fill == StreamFill::silence) {
        // The half the cursor plays now holds the last sound, padded with silence.
        streamEnding = true;
        // Checked at once, as the cursor may already be past the last sound.
        if (hasPlayedStreamEnd(cursor)) {
            stopStream();
        }
    }
}

// The end has passed when the cursor is beyond streamEnd or has left the half holding the last
// sound. With halves of 1000 bytes and 300 bytes of sound in half 1, streamEnd is 1300: a cursor
// at 1200 is still playing, while 1300 or 50 is finished.
bool KSound::hasPlayedStreamEnd(uint32_t cursor) const {
    const int32_t cursorHalf = cursor >= static_cast<uint32_t>(halfBufferSize) ? 1 : 0;
    return cursorHalf != currentInstance || cursor >= streamEnd;
}

KSound::StreamFill KSound::fillStreamHalf(int32_t half) {
    if (!halfBuffer || !buffers[0]) {
        return StreamFill::failed;
    }
    int32_t filled = 0;
    // Allows one restart per empty read, so a source that yields nothing even from its start
    // cannot loop here forever. Any bytes read reset it, so a track of 400 bytes fills a half of
    // 1000 as 400, 400 and 200.
    bool restarted = false;
    while (filled < halfBufferSize) {
        const int32_t wanted = halfBufferSize - filled;
        const int32_t read = readStreamBytes(halfBuffer.get() + filled, wanted);
        if (read > 0) {
            // The count is capped in case a fill callback reports more than it was asked for.
            filled += std::min(read, wanted);
            restarted = false;
        } else if (streamLoop && !restarted) {
            // The end of a looping stream: its start follows in the same half.
            restartStream();
            restarted = true;
        } else if (read < 0) {
            return StreamFill::failed;
        } else {
            break;
        }
    }
    // An empty fill keeps the previous value, so streamEnd still marks the last sound, in the
    // other half, when serviceStream sets streamEnding.
    if (filled > 0) {
        streamEnd = static_cast<uint32_t>(half * halfBufferSize + filled);
    }
    void* first = nullptr;
    uint32_t firstBytes = 0;
    const SoundResult locked =
            buffers[0]->lock(static_cast<uint32_t>(half * halfBufferSize), static_cast<uint32_t>(halfBufferSize),
                             &first, &firstBytes, nullptr, nullptr, 0);
    if (locked != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: Lock (stream) returned 0x%X, FAILED", locked);
        // Nothing decoded and the half not silenced: what it held must not play again.
        return filled > 0 ? StreamFill::sound : StreamFill::failed;
    }
    std::memcpy(first, halfBuffer.get(), static_cast<size_t>(filled));
    std::memset(static_cast<uint8_t*>(first) + filled, 0, firstBytes - static_cast<uint32_t>(filled));
    buffers[0]->unlock(first, firstBytes, nullptr, 0);
    return filled > 0 ? StreamFill::sound : StreamFill::silence;
}

// A positive result is the number of bytes delivered, 0 means the end and a negative one a
// failure; fillStreamHalf relies on that split.
int32_t KSound::readStreamBytes(uint8_t* destination, int32_t bytes) {
    if (fillCallback != nullptr) {
        return fillCallback(userValue, destination, bytes);
    }
    return readOgg(destination, bytes);
}

void KSound::restartStream() {
    if (fillCallback != nullptr) {
        if (restartCallback != nullptr) {
            restartCallback(userValue);
        }
    } else {
        rewindOgg();
    }
}

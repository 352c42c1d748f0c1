#pragma once

#include <cstdint>

// The stream operations of a sound, called through this base by the video player. Objects are
// deleted as KSound, never through this base.
class KSoundBase {
public:
    // Rewinds the caller's source to its start.
    using RestartCallback = void (*)(void* user);
    // Writes up to bytes of PCM, in the format given to setCustomStream, to destination and
    // returns how many it wrote: 0 at the end of the data, negative on failure.
    using FillCallback = int32_t (*)(void* user, uint8_t* destination, int32_t bytes);

    virtual void playStream(bool loop) = 0;
    virtual void stopStream() = 0;
    // Makes the sound a stream whose PCM comes from fill, in halves of halfBufferBytes.
    virtual void setCustomStream(uint32_t channels, uint32_t bitsPerSample, int32_t sampleRate, RestartCallback restart,
                                 FillCallback fill, void* user, int32_t halfBufferBytes) = 0;
    virtual void pauseStream(bool pause) = 0;

protected:
    KSoundBase() = default;
    ~KSoundBase() = default;
    KSoundBase(const KSoundBase&) = default;
    KSoundBase& operator=(const KSoundBase&) = default;
};

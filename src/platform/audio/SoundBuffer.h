#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/SoundMixer.h"
#include "platform/audio/SoundTypes.h"

namespace platform::audio {

// A sound buffer of the device: the primary buffer, which stands for the output itself, or a
// secondary buffer of PCM bytes with its own play cursor, volume and pan. Made by SoundDevice;
// deleting it stops it. Any thread may call it; the mixer sees every change at its next period.
// Starting, stopping and moving the cursor of a playing buffer take effect at once, and the
// mixer ramps what is heard over about 5 ms (SoundMixer).
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Hands out the bytes [offset, offset + bytes) of the buffer, wrapping past the end into a
    // second part at the start (second is null when nothing wraps). kLockEntireBuffer hands out
    // everything. While the buffer or a duplicate plays, the parts are copies whose contents
    // reach the buffer at unlock, so writing one half while the other plays is safe; otherwise
    // they are the bytes themselves, and the mixer leaves the buffer and its duplicates alone
    // until unlock. One lock at a time; a lost buffer cannot be locked.
    SoundResult lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                     uint32_t* secondBytes, uint32_t flags);
    // Writes back the given number of bytes of each part (at most what lock handed out).
    SoundResult unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);

    // Starts from the cursor; kPlayLooping plays on past the end, otherwise the buffer stops
    // and rewinds there. The primary buffer must be played looping and starts the output.
    SoundResult play(uint32_t reserved, uint32_t priority, uint32_t flags);
    // Stops and keeps the cursor.
    SoundResult stop();
    // The play cursor in bytes, as far as the mixer has read. The write cursor is the same.
    SoundResult getCurrentPosition(uint32_t* play, uint32_t* write) const;
    // Moves the cursor to the frame holding the byte (the last frame for a position past the end).
    SoundResult setCurrentPosition(uint32_t position);
    SoundResult getStatus(uint32_t* status) const;

    SoundResult setVolume(int32_t volume);
    SoundResult getVolume(int32_t* volume) const;
    SoundResult setPan(int32_t pan);
    SoundResult getPan(int32_t* pan) const;

    // The primary buffer's output format; the mixer's own output is not changed by it.
    SoundResult setFormat(const SoundFormat& format);
    SoundResult getFormat(SoundFormat* format) const;

    bool isPrimary() const { return primary; }

private:
    friend class SoundDevice;

    // A primary buffer.
    explicit SoundBuffer(std::shared_ptr<SoundMixer> mixer);
    // A secondary buffer over the bytes (shared with the buffers duplicated from it).
    SoundBuffer(std::shared_ptr<SoundMixer> mixer, std::shared_ptr<SoundStorage> storage, const SoundFormat& format);

    const std::shared_ptr<SoundMixer> mixer;
    const bool primary;
    SoundVoice voice;  // guarded by the mixer's mutex
    SoundFormat primaryFormat;

    // The parts handed out by lock, waiting for unlock.
    bool locked = false;
    bool lockedInPlace = false;
    uint32_t lockOffset = 0;
    uint32_t lockFirstBytes = 0;
    uint32_t lockSecondBytes = 0;
    uint8_t* lockedBytes = nullptr;  // what the first part starts at
    std::unique_ptr<uint8_t[]> staging;
    uint32_t stagingSize = 0;
};

}  // namespace platform::audio

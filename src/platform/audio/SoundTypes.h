#pragma once

#include <cstdint>

// The declarations of the sound device: result codes, flags and the records the engine fills in.
// Failures have the top bit set; volumes and pans are in hundredths of a decibel.
namespace platform::audio {

using SoundResult = uint32_t;

constexpr SoundResult kSoundOk = 0;
// An argument out of range: a bad description or format, a size, volume, pan or position.
constexpr SoundResult kSoundInvalidParam = 0x80A50001;
// A call that does not fit the buffer: Lock twice, SetFormat on a secondary buffer.
constexpr SoundResult kSoundInvalidCall = 0x80A50002;
constexpr SoundResult kSoundOutOfMemory = 0x80A50003;
// No output could be opened.
constexpr SoundResult kSoundNoDriver = 0x80A50004;
// The buffer's memory was taken from it: Play and Lock fail until the owner makes a new one.
constexpr SoundResult kSoundBufferLost = 0x80A50005;

// Cooperative levels.
constexpr int32_t kCooperativeNormal = 1;
constexpr int32_t kCooperativePriority = 2;
constexpr int32_t kCooperativeExclusive = 3;
constexpr int32_t kCooperativeWritePrimary = 4;

// Buffer description flags.
constexpr uint32_t kCapsPrimaryBuffer = 0x1;
constexpr uint32_t kCapsLocSoftware = 0x8;
constexpr uint32_t kCapsControlPan = 0x40;
constexpr uint32_t kCapsControlVolume = 0x80;
constexpr uint32_t kCapsGlobalFocus = 0x8000;
constexpr uint32_t kCapsGetCurrentPosition2 = 0x10000;

// Lock flags: kLockEntireBuffer ignores the offset and length and locks everything.
constexpr uint32_t kLockFromWriteCursor = 0x1;
constexpr uint32_t kLockEntireBuffer = 0x2;

// Play flags.
constexpr uint32_t kPlayLooping = 0x1;

// Status bits.
constexpr uint32_t kStatusPlaying = 0x1;
constexpr uint32_t kStatusBufferLost = 0x2;
constexpr uint32_t kStatusLooping = 0x4;

// Volume: 0 is the recorded level, -10000 silence. Pan: negative attenuates the right channel,
// positive the left; at either end the other channel is silent.
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;

// Sizes a secondary buffer may have, in bytes.
constexpr uint32_t kBufferSizeMin = 4;
constexpr uint32_t kBufferSizeMax = 0x0FFFFFFF;
// Sample rates a buffer may have.
constexpr uint32_t kRateMin = 100;
constexpr uint32_t kRateMax = 200000;

constexpr uint16_t kFormatPcm = 1;

// The format of a buffer's bytes. Only PCM is played: 1 or 2 channels (left first), 8 bits
// unsigned or 16 bits signed little-endian, blockAlign = channels x bits / 8.
struct SoundFormat {
    uint16_t formatTag = kFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;  // bytes of extra format data; not read for PCM
};

// What createSoundBuffer makes: the primary buffer (flag kCapsPrimaryBuffer, no size and no
// format), or a secondary buffer of the given size and format.
struct SoundBufferDescription {
    static constexpr uint32_t kSize = 20;

    uint32_t size = kSize;  // must be kSize
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;
    uint32_t reserved = 0;
    const SoundFormat* format = nullptr;
};

// PCM of the given shape, with the block align and byte rate that follow from it (truncated to
// their fields, so that a shape no field can hold is refused by isPlayableFormat).
SoundFormat makePcmFormat(uint32_t channels, uint32_t samplesPerSecond, uint32_t bitsPerSample);
// True for a format that a secondary buffer can play.
bool isPlayableFormat(const SoundFormat& format);

}  // namespace platform::audio

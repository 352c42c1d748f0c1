/*
 * Gives callers sound buffers of two kinds over one mixer. A primary buffer keeps an output format
 * and starts or stops the mixer's output; a secondary one owns a voice registered with the mixer
 * and may share its sample storage with other buffers. Samples are changed between lock and
 * unlock, either directly in the storage or through a staging copy. Once a voice is registered,
 * the methods here take the mixer's mutex before they touch its playback state or levels.
 */
#include "platform/audio/SoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace platform::audio {

// The format starts as 8-bit stereo at 22050 Hz: 2 bytes a frame, so 44100 bytes a second. The
// voice of a primary buffer is not added to the mixer.
SoundBuffer::SoundBuffer(std::shared_ptr<SoundMixer> mixer) : mixer(std::move(mixer)), primary(true) {
    primaryFormat.channels = 2;
    primaryFormat.samplesPerSecond = 22050;
    primaryFormat.bitsPerSample = 8;
    primaryFormat.blockAlign = 2;
    primaryFormat.averageBytesPerSecond = 44100;
}

SoundBuffer::SoundBuffer(std::shared_ptr<SoundMixer> mixer, std::shared_ptr<SoundStorage> storage,
                         const SoundFormat& format)
    : mixer(std::move(mixer)), primary(false) {
    voice.storage = std::move(storage);
    voice.format = format;
    // An incomplete frame at the end is not counted: 10 bytes with a blockAlign of 4 make 2
    // frames.
    voice.frames = static_cast<uint32_t>(voice.storage->bytes.size() / format.blockAlign);
    // The parameter of the same name has been moved from and is empty, so the member must be named
    // through this.
    voice.step = this->mixer->stepFor(format.samplesPerSecond);
    SoundMixer::applyLevels(voice);
    const std::lock_guard<std::mutex> lock(this->mixer->getMutex());
    // The mixer is given a pointer to a member of this object, so the voice is filled in before it
    // is added, and the destructor has to remove it.
    this->mixer->addVoice(&voice);
}

SoundBuffer::~SoundBuffer() {
    if (primary) {
        mixer->setOutputStarted(false);
        return;
    }
    const std::lock_guard<std::mutex> lock(mixer->getMutex());
    // Without this, a buffer destroyed between lock and unlock would leave the shared storage
    // marked, and other buffers on it could not be locked any more.
    if (locked && lockedInPlace) {
        voice.storage->lockedInPlace = false;
    }
    // What it was playing fades out on its own.
    mixer->stopVoice(voice);
    mixer->removeVoice(&voice);
}

SoundResult SoundBuffer::lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                              uint32_t* secondBytes, uint32_t flags) {
    if (primary || first == nullptr || firstBytes == nullptr) {
        return kSoundInvalidParam;
    }
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    std::vector<uint8_t>& stored = voice.storage->bytes;
    const uint32_t size = static_cast<uint32_t>(stored.size());
    if ((flags & kLockEntireBuffer) != 0) {
        offset = 0;
        bytes = size;
    }
    // An empty buffer fails here even with kLockEntireBuffer, as no offset is below a size of 0.
    if (offset >= size || bytes == 0 || bytes > size) {
        return kSoundInvalidParam;
    }
    // The storage's flag also refuses the lock while another buffer on the same storage holds it
    // in place; a staged lock does not set that flag.
    if (locked || voice.storage->lockedInPlace) {
        return kSoundInvalidCall;
    }
    if (voice.lost) {
        return kSoundBufferLost;
    }
    // A range may wrap past the end: offset 900 and 300 bytes in a buffer of 1000 give a head of
    // 100 and a tail of 200.
    const uint32_t head = std::min(bytes, size - offset);
    const uint32_t tail = bytes - head;
    if (tail > 0 && (second == nullptr || secondBytes == nullptr)) {
        return kSoundInvalidParam;
    }
    // The stored bytes are handed out directly only for an unwrapped range of storage that is not
    // playing. Otherwise the caller writes to a copy, and the sound being mixed does not change
    // until unlock.
    lockedInPlace = tail == 0 && !mixer->isPlaying(*voice.storage);
    if (lockedInPlace) {
        voice.storage->lockedInPlace = true;
        lockedBytes = stored.data() + offset;
    } else {
        // The staging block is kept between locks and replaced only when too small. A failed
        // allocation returns before locked is set, so no unlock is due.
        if (stagingSize < bytes) {
            staging.reset(new (std::nothrow) uint8_t[bytes]);
            stagingSize = staging ? bytes : 0;
            if (!staging) {
                return kSoundOutOfMemory;
            }
        }
        // The present samples are copied in, so bytes the caller leaves alone go back unchanged.
        // Head and tail lie next to each other, which is why second is lockedBytes + head.
        std::memcpy(staging.get(), stored.data() + offset, head);
        std::memcpy(staging.get() + head, stored.data(), tail);
        lockedBytes = staging.get();
    }
    locked = true;
    lockOffset = offset;
    lockFirstBytes = head;
    lockSecondBytes = tail;
    *first = lockedBytes;
    *firstBytes = head;
    if (second != nullptr) {
        *second = tail > 0 ? lockedBytes + head : nullptr;
    }
    if (secondBytes != nullptr) {
        *secondBytes = tail;
    }
    return kSoundOk;
}

SoundResult SoundBuffer::unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) {
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    // Fewer bytes than were locked may be given back, but not more. A refused call leaves the lock
    // held.
    if (!locked || first != lockedBytes || firstBytes > lockFirstBytes || secondBytes > lockSecondBytes ||
        (secondBytes > 0 && second != lockedBytes + lockFirstBytes)) {
        return kSoundInvalidParam;
    }
    if (lockedInPlace) {
        voice.storage->lockedInPlace = false;
    } else {
        std::vector<uint8_t>& stored = voice.storage->bytes;
        // The head returns to the locked offset and the tail to the start of the storage. Staged
        // bytes beyond the two counts are dropped.
        std::memcpy(stored.data() + lockOffset, staging.get(), firstBytes);
        std::memcpy(stored.data(), staging.get() + lockFirstBytes, secondBytes);
    }
    locked = false;
    return kSoundOk;
}

SoundResult SoundBuffer::play(uint32_t /*reserved*/, uint32_t /*priority*/, uint32_t flags) {
    if (primary) {
        // A primary buffer can only be played looping.
        if ((flags & kPlayLooping) == 0) {
            return kSoundInvalidParam;
        }
        mixer->setOutputStarted(true);
        return kSoundOk;
    }
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    if (voice.lost) {
        return kSoundBufferLost;
    }
    voice.looping = (flags & kPlayLooping) != 0;
    mixer->startVoice(voice);
    return kSoundOk;
}

SoundResult SoundBuffer::stop() {
    if (primary) {
        mixer->setOutputStarted(false);
        return kSoundOk;
    }
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    mixer->stopVoice(voice);
    return kSoundOk;
}

SoundResult SoundBuffer::getCurrentPosition(uint32_t* play, uint32_t* write) const {
    if (primary) {
        return kSoundInvalidCall;
    }
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    // The fraction of a frame is dropped, so the cursor lies on a frame start. Both cursors get
    // this same value.
    const uint32_t cursor = static_cast<uint32_t>(voice.position >> 32) * voice.format.blockAlign;
    if (play != nullptr) {
        *play = cursor;
    }
    if (write != nullptr) {
        *write = cursor;
    }
    return kSoundOk;
}

SoundResult SoundBuffer::setCurrentPosition(uint32_t position) {
    if (primary) {
        return kSoundInvalidCall;
    }
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    // Rounds down to a frame start and stops at the last frame: with a blockAlign of 4 and 100
    // frames, byte 10 becomes frame 2 and byte 1000 becomes frame 99.
    const uint32_t frame = std::min(position / voice.format.blockAlign, voice.frames - 1);
    mixer->moveVoice(voice, static_cast<uint64_t>(frame) << 32);
    return kSoundOk;
}

SoundResult SoundBuffer::getStatus(uint32_t* status) const {
    if (status == nullptr) {
        return kSoundInvalidParam;
    }
    if (primary) {
        *status = kStatusPlaying | kStatusLooping;
        return kSoundOk;
    }
    // Looping is reported only together with playing, even if the voice's looping flag is set.
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    *status = (voice.playing ? kStatusPlaying : 0) | (voice.playing && voice.looping ? kStatusLooping : 0) |
              (voice.lost ? kStatusBufferLost : 0);
    return kSoundOk;
}

SoundResult SoundBuffer::setVolume(int32_t volume) {
    if (volume < kVolumeMin || volume > kVolumeMax) {
        return kSoundInvalidParam;
    }
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    voice.volume = volume;
    // The levels still follow the old volume, so they are worked out again before the lock is
    // released.
    SoundMixer::applyLevels(voice);
    return kSoundOk;
}

SoundResult SoundBuffer::getVolume(int32_t* volume) const {
    if (volume == nullptr) {
        return kSoundInvalidParam;
    }
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    *volume = voice.volume;
    return kSoundOk;
}

SoundResult SoundBuffer::setPan(int32_t pan) {
    if (pan < kPanLeft || pan > kPanRight) {
        return kSoundInvalidParam;
    }
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    voice.pan = pan;
    SoundMixer::applyLevels(voice);
    return kSoundOk;
}

SoundResult SoundBuffer::getPan(int32_t* pan) const {
    if (pan == nullptr) {
        return kSoundInvalidParam;
    }
    const std::lock_guard<std::mutex> guard(mixer->getMutex());
    *pan = voice.pan;
    return kSoundOk;
}

SoundResult SoundBuffer::setFormat(const SoundFormat& format) {
    if (!primary) {
        return kSoundInvalidCall;
    }
    if (!isPlayableFormat(format)) {
        return kSoundInvalidParam;
    }
    // Kept for getFormat; the mixer is not told of it here.
    primaryFormat = format;
    return kSoundOk;
}

SoundResult SoundBuffer::getFormat(SoundFormat* format) const {
    if (format == nullptr) {
        return kSoundInvalidParam;
    }
    *format = primary ? primaryFormat : voice.format;
    return kSoundOk;
}

}  // namespace platform::audio

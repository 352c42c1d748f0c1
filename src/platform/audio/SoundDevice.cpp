/*
 * Checks requests for sound buffers, builds the buffers around the device's mixer, and chooses how
 * the device itself is opened. The device and the buffers it makes share ownership of one
 * SoundMixer, which therefore lives as long as the last of them. Each creating function empties
 * its output pointer first, so a refused request leaves no old object there. The installed maker
 * is global state with a mutex of its own, separate from the mixer's.
 */
#include "platform/audio/SoundDevice.h"

#include <mutex>
#include <new>

#include "platform/audio/SdlSoundDevice.h"

namespace platform::audio {

namespace {

std::mutex makerMutex;
SoundDeviceMaker installedMaker;

}  // namespace

SoundDevice::SoundDevice() : mixer(std::make_shared<SoundMixer>(kOutputRate)) {
}

SoundResult SoundDevice::setCooperativeLevel(WindowHandle /*window*/, int32_t level) {
    if (level < kCooperativeNormal || level > kCooperativeWritePrimary) {
        return kSoundInvalidParam;
    }
    cooperativeLevel = level;
    return kSoundOk;
}

SoundResult SoundDevice::createSoundBuffer(const SoundBufferDescription& description,
                                           std::unique_ptr<SoundBuffer>& buffer) {
    buffer.reset();
    if (description.size != SoundBufferDescription::kSize) {
        return kSoundInvalidParam;
    }
    if ((description.flags & kCapsPrimaryBuffer) != 0) {
        if (description.bufferBytes != 0 || description.format != nullptr) {
            return kSoundInvalidParam;
        }
        buffer.reset(new SoundBuffer(mixer));
        return kSoundOk;
    }
    const SoundFormat* const format = description.format;
    // The order matters: isPlayableFormat accepts only a blockAlign of 1, 2 or 4, so the remainder
    // at the end cannot divide by zero. With a blockAlign of 4, 1000 bytes pass and 1002 are
    // refused.
    if (format == nullptr || !isPlayableFormat(*format) || description.bufferBytes < kBufferSizeMin ||
        description.bufferBytes > kBufferSizeMax || description.bufferBytes % format->blockAlign != 0) {
        return kSoundInvalidParam;
    }
    try {
        auto storage = std::make_shared<SoundStorage>();
        // Silence is 128 for unsigned 8-bit samples and 0 for signed 16-bit ones.
        storage->bytes.assign(description.bufferBytes, format->bitsPerSample == 8 ? 128 : 0);
        buffer.reset(new SoundBuffer(mixer, std::move(storage), *format));
    } catch (const std::bad_alloc&) {
        return kSoundOutOfMemory;
    }
    return kSoundOk;
}

SoundResult SoundDevice::duplicateSoundBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>& duplicate) {
    duplicate.reset();
    if (original.primary || original.mixer != mixer) {
        return kSoundInvalidCall;
    }
    std::shared_ptr<SoundStorage> storage;
    int32_t volume = 0;
    int32_t pan = 0;
    {
        // Volume and pan are taken under one lock, so they belong to the same moment.
        const std::lock_guard<std::mutex> lock(mixer->getMutex());
        if (original.voice.lost) {
            return kSoundBufferLost;
        }
        storage = original.voice.storage;
        volume = original.voice.volume;
        pan = original.voice.pan;
    }
    try {
        duplicate.reset(new SoundBuffer(mixer, std::move(storage), original.voice.format));
    } catch (const std::bad_alloc&) {
        return kSoundOutOfMemory;
    }
    duplicate->setVolume(volume);
    duplicate->setPan(pan);
    return kSoundOk;
}

SoundResult createSoundDevice(std::unique_ptr<SoundDevice>& device) {
    device.reset();
    SoundDeviceMaker maker;
    {
        const std::lock_guard<std::mutex> lock(makerMutex);
        // Copied so that the maker runs without makerMutex held and may itself call
        // setSoundDeviceMaker.
        maker = installedMaker;
    }
    return maker ? maker(device) : SdlSoundDevice::open(device);
}

SoundDeviceMaker setSoundDeviceMaker(SoundDeviceMaker maker) {
    const std::lock_guard<std::mutex> lock(makerMutex);
    std::swap(installedMaker, maker);
    return maker;
}

}  // namespace platform::audio

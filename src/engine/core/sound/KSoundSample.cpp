// Samples: loading, the instances and playing them round robin.
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/core/AsciiCase.h"
#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineLog.h"
#include "engine/core/sound/KSound.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"

namespace {

// What every buffer of a sound is made with: software mixing, pan and volume control, heard
// whichever window has the focus, an exact play cursor.
constexpr uint32_t kSecondaryFlags = platform::audio::kCapsLocSoftware | platform::audio::kCapsControlPan |
                                     platform::audio::kCapsControlVolume | platform::audio::kCapsGlobalFocus |
                                     platform::audio::kCapsGetCurrentPosition2;
// Pins the combined value, so a change to it stops the build.
static_assert(kSecondaryFlags == 0x180C8);

}  // namespace

// On success the array that loadFile returned belongs to bytes, which frees it with delete[].
// Loading is refused while sounds are suspended.
bool KSound::loadWholeFile(const char* path, std::unique_ptr<uint8_t[]>& bytes, uint32_t& size) {
    uint8_t* data = nullptr;
    if (sSuspended || path == nullptr || !KEngineFiles::loadFile(path, data, size)) {
        return false;
    }
    bytes.reset(data);
    return true;
}

int32_t KSound::getFileType(const char* path) {
    const std::string_view name(path);
    // The last dot of the whole path counts, even one in a folder name: "a.ogg.WAV" is a wave,
    // while "sounds.v2/step" yields ".v2/step" and so no type.
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return kTypeNone;
    }
    const std::string_view extension = name.substr(dot);
    if (sameIgnoringAsciiCase(extension, ".wav")) {
        return kTypeWave;
    }
    if (sameIgnoringAsciiCase(extension, ".ogg")) {
        return kTypeOgg;
    }
    return kTypeNone;
}

bool KSound::loadSample(const char* path, int32_t newVolume, bool newLoop, int32_t instances) {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    // The order matters: getFileType cannot take a null path, and loadWholeFile has rejected one
    // before it runs.
    return loadWholeFile(path, bytes, size) &&
           buildSample(getFileType(path), std::move(bytes), size, newVolume, newLoop, instances);
}

// Serves both a first load and rebuildSample. Without a device it returns before freeSound; from
// that call on, the previous sound is gone whether or not the new one succeeds.
bool KSound::buildSample(int32_t newType, std::unique_ptr<uint8_t[]> bytes, uint32_t size, int32_t newVolume,
                         bool newLoop, int32_t instances) {
    if (!sDevice) {
        return false;
    }
    freeSound();
    instances = std::clamp(instances, 0, kMaxInstances);
    type = newType;
    // The loop flag and the clamped instance count are kept because rebuildSample passes them back
    // here with the file's bytes.
    loopAtLoad = newLoop;
    instancesAtLoad = static_cast<int16_t>(instances);
    fileBytes = std::move(bytes);
    fileSize = size;
    readPosition = 0;

    try {
        // Ogg data may be decoded straight into the instances. Only notTried leads to the general
        // path below, which decodes into a vector first; failed gives up the load.
        const InPlace decoded = type == kTypeOgg ? decodeOggIntoInstances(instances) : InPlace::notTried;
        if (decoded == InPlace::failed) {
            freeSound();
            return false;
        }
        if (decoded == InPlace::notTried) {
            std::vector<uint8_t> pcm;
            if (!decodeSample(pcm)) {
                fileBytes.reset();
                fileSize = 0;
                return false;
            }
            if (!createInstances(static_cast<uint32_t>(pcm.size()), instances) ||
                !copyIntoInstances(pcm.data(), pcm.size(), 0)) {
                freeSound();
                return false;
            }
        }
        setInstanceLevels(newVolume);
    } catch (const std::bad_alloc&) {
        freeSound();
        return false;
    }
    volume = newVolume;
    loop = newLoop;
    // Set only once buffers, levels and settings are complete, since playSample, stopSample and
    // isPlaying take it as leave to use them.
    loaded = true;
    return true;
}

bool KSound::decodeSample(std::vector<uint8_t>& pcm) {
    if (type == kTypeWave) {
        return readWave(fileBytes.get(), fileSize, pcm);
    }
    if (type != kTypeOgg || !openOgg()) {
        return false;
    }
    // The decoder is needed only for this one pass, so it is closed whether or not the decoding
    // worked.
    const bool decoded = decodeOggWhole(pcm);
    closeOgg();
    return decoded;
}

bool KSound::createInstances(uint32_t pcmBytes, int32_t instances) {
    instanceCount = instances;
    for (int32_t i = 0; i < instances; ++i) {
        // Instance 0 never duplicates, as i > 0 is tested first, and a failed duplicate falls back
        // to a buffer of its own. If the last of three cannot be duplicated, instance 1 shares the
        // bytes of instance 0 and instance 2 gets its own copy from copyIntoInstances.
        if (i > 0 && sDevice->duplicateSoundBuffer(*buffers[0], buffers[i]) == platform::audio::kSoundOk) {
            // Nudging the volume of a fresh duplicate makes sure the level it copied takes effect.
            int32_t copied = 0;
            buffers[i]->getVolume(&copied);
            buffers[i]->setVolume(copied == 0 ? 100 : 0);
            buffers[i]->setVolume(copied);
            duplicated[i] = true;
        } else if (!createBuffer(pcmBytes, i)) {
            return false;
        }
    }
    return true;
}

bool KSound::copyIntoInstances(const uint8_t* pcm, size_t pcmBytes, int32_t firstInstance) {
    for (int32_t i = firstInstance; i < instanceCount; ++i) {
        // Duplicates share the bytes of instance 0, which already holds them.
        if (i > 0 && duplicated[i]) {
            continue;
        }
        platform::audio::SoundBuffer& buffer = *buffers[i];
        void* first = nullptr;
        uint32_t firstBytes = 0;
        const SoundResult locked =
                buffer.lock(0, 0, &first, &firstBytes, nullptr, nullptr, platform::audio::kLockEntireBuffer);
        if (locked != platform::audio::kSoundOk) {
            KEngineLog::log("Sound: Lock (sample) returned 0x%X, ERROR", locked);
            return false;
        }
        // The smaller of the two sizes is copied, so neither the locked region nor the decoded
        // bytes are overrun.
        std::memcpy(first, pcm, std::min<size_t>(firstBytes, pcmBytes));
        buffer.unlock(first, firstBytes, nullptr, 0);
    }
    return true;
}

void KSound::setInstanceLevels(int32_t newVolume) {
    for (int32_t i = 0; i < instanceCount; ++i) {
        // The clamps keep both table indexes in range: volume uses 0 to 99, and pan is shifted by
        // 100, so -100 reads entry 0, centre reads entry 100 and 100 reads entry 200.
        buffers[i]->setVolume(sVolumeTable[std::clamp(newVolume, 0, 99)]);
        buffers[i]->setPan(sPanTable[std::clamp(pan, -100, 100) + 100]);
    }
}

bool KSound::createBuffer(uint32_t bytes, int32_t instance) {
    std::unique_ptr<platform::audio::SoundBuffer>& buffer = buffers[instance];
    if (buffer) {
        buffer->stop();
        buffer.reset();
    }
    // Cleared before anything can fail: a buffer made here has bytes of its own, and a stale flag
    // would make copyIntoInstances skip it.
    duplicated[instance] = false;
    if (!sDevice) {
        return false;
    }
    platform::audio::SoundBufferDescription description;
    description.flags = kSecondaryFlags;
    description.bufferBytes = bytes;
    description.format = &format;
    const SoundResult created = sDevice->createSoundBuffer(description, buffer);
    if (created != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: CreateSoundBuffer (secondary) returned 0x%X, ERROR", created);
        return false;
    }
    void* first = nullptr;
    uint32_t firstBytes = 0;
    const SoundResult locked =
            buffer->lock(0, 0, &first, &firstBytes, nullptr, nullptr, platform::audio::kLockEntireBuffer);
    if (locked != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: Lock (create secondary) returned 0x%X, ERROR", locked);
        // The buffer exists even though it could not be silenced, so this still counts as created.
        return true;
    }
    std::memset(first, 0, firstBytes);
    buffer->unlock(first, firstBytes, nullptr, 0);
    return true;
}

bool KSound::rebuildSample() {
    // The kept bytes move into the rebuild, so freeing the sound there does not free them.
    if (!fileBytes) {
        return false;
    }
    std::unique_ptr<uint8_t[]> bytes = std::move(fileBytes);
    // The size, volume and load settings travel by value, so freeSound inside buildSample cannot
    // change them before they are used.
    return buildSample(type, std::move(bytes), fileSize, volume, loopAtLoad, instancesAtLoad);
}

void KSound::playSample() {
    if (!loaded || paused || sSuspended) {
        return;
    }
    // Each call starts the next instance, so repeated plays overlap. With three instances the
    // order is 0, 1, 2, 0, and the fourth call cuts off the first sound if it is still running.
    if (currentInstance < instanceCount && buffers[currentInstance]) {
        SoundResult played = restartInstance(currentInstance, 0);
        if (played == platform::audio::kSoundBufferLost) {
            KEngineLog::log("Sound: buffer lost, reloading sample before playing");
            // If the rebuild fails, played still holds "lost" and the warning below reports it.
            // The buffer is tested again because the rebuild replaced it.
            if (rebuildSample() && buffers[currentInstance]) {
                played = restartInstance(currentInstance, 0);
            }
        }
        if (played != platform::audio::kSoundOk) {
            KEngineLog::log("Sound: Play returned 0x%X for sample when playing, WARNING", played);
        }
    }
    // Moves on even when playing failed, and wraps to 0 also when there are no instances.
    ++currentInstance;
    if (currentInstance >= instanceCount) {
        currentInstance = 0;
    }
}

// The instance must have a buffer. A lost buffer is only reported, as the callers differ in what
// they do after the rebuild: playSample starts at 0, while resumeSample goes back to the saved
// positions.
KSound::SoundResult KSound::restartInstance(int32_t instance, uint32_t position) {
    platform::audio::SoundBuffer& buffer = *buffers[instance];
    applyLevel(buffer);
    buffer.setCurrentPosition(position);
    return buffer.play(0, 0, loop ? platform::audio::kPlayLooping : 0);
}

void KSound::stopSample() {
    if (!loaded || sSuspended) {
        return;
    }
    for (const std::unique_ptr<platform::audio::SoundBuffer>& buffer : buffers) {
        if (buffer) {
            buffer->stop();
        }
    }
    // A stopped sample is no longer paused: otherwise playSample would refuse to start it, and
    // resuming could bring it back.
    paused = false;
}

bool KSound::isPlaying() {
    if (!loaded || sSuspended) {
        return false;
    }
    if (isStream) {
        const KEngineLock::Scope lock(sSoundLock);
        if (!active || paused) {
            return false;
        }
        // Its end is told as soon as it has played, not at the sound thread's next pass.
        uint32_t cursor = 0;
        // A stream whose data has not run out counts as playing. Once streamEnding is set, the
        // cursor decides, and if it cannot be read the answer stays true.
        return !streamEnding || !buffers[0] ||
               buffers[0]->getCurrentPosition(&cursor, nullptr) != platform::audio::kSoundOk ||
               !hasPlayedStreamEnd(cursor);
    }
    if (paused) {
        return false;
    }
    for (const std::unique_ptr<platform::audio::SoundBuffer>& buffer : buffers) {
        uint32_t status = 0;
        // The same status test as in pauseSample, so both agree on which instances are running.
        if (buffer && buffer->getStatus(&status) == platform::audio::kSoundOk && (status & 0x1D) != 0) {
            return true;
        }
    }
    return false;
}

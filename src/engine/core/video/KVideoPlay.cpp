// The caller's side of a video (showing frames, rewinding) and the clock it shares with the
// decoder thread and the sound thread.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/core/KEngineSystem.h"
#include "engine/core/sound/KSound.h"
#include "engine/core/video/KVideo.h"
#include "engine/render/KGraphic.h"

namespace {

// Milliseconds from one clock reading to a later one; the clock wraps in 32 bits.
int32_t elapsed(int32_t from, int32_t to) {
    return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

int32_t videoMilliseconds(double seconds) {
    return static_cast<int32_t>(std::clamp(seconds * 1000.0, 0.0, double{std::numeric_limits<int32_t>::max()}));
}

}  // namespace

double KVideo::getClock() {
    const int32_t now = KEngineSystem::getMilliseconds();
    if (clockStart == -1) {
        clockStart = now;
    }
    const int32_t durationMs = videoMilliseconds(duration);
    if (lastClockReading != -1 && durationMs > 0) {
        // After a long pause whole lengths of the video are skipped and its phase kept.
        const int32_t passed = elapsed(lastClockReading, now);
        if (passed > durationMs) {
            clockStart += passed - passed % durationMs;
        }
    }
    lastClockReading = now;
    return elapsed(clockStart, now) * 0.001;
}

double KVideo::getTime() {
    return clockRunning ? getClock() + clockOffset : 0.0;
}

void KVideo::readFrame() {
    if (!open) {
        return;
    }
    bool startAudio = false;
    int32_t dueSlot = -1;
    {
        const KEngineLock::Scope lock(videoLock);
        currentTime = getTime();
        if (hasVorbis() && !audioStarted && filledAudio.size() >= 2) {
            audioStarted = true;
            startAudio = true;
        }
        if (!hasTheora()) {
            if (endOfData && filledAudio.empty()) {
                endReached = true;
            }
        } else if (!decodedPictures.empty()) {
            takeDueSlot(dueSlot);
        } else if (endOfData) {
            endReached = true;
        }
    }
    if (dueSlot >= 0) {
        const bool done = showFrame(dueSlot);
        const KEngineLock::Scope lock(videoLock);
        if (done) {
            freePictures.push_back(dueSlot);
        } else {
            decodedPictures.push_front(dueSlot);
        }
    }
    if (startAudio) {
        audio->playStream(true);
        if (!audio->isPlaying()) {
            // A sound that cannot play (no device) never moves the clock: the timer does.
            const KEngineLock::Scope lock(videoLock);
            clockRunning = true;
        }
    }
    if (!endReached) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Under the video lock: takes the front decoded picture off its list when its time has come. The
// first picture of a new loop moves the clock back by the video's length first.
bool KVideo::takeDueSlot(int32_t& index) {
    const int32_t front = decodedPictures.front();
    const PictureSlot& slot = pictures[front];
    if (slot.generation != shownGeneration) {
        shownGeneration = slot.generation;
        if (clockStart != -1) {
            clockStart += videoMilliseconds(duration);
        }
        currentTime = getTime();
    }
    if (currentTime < slot.startTime) {
        return false;
    }
    decodedPictures.pop_front();
    index = front;
    return true;
}

// Shows a picture slot taken off the decoded list. True when the slot is done with; false when it
// waits for its companion's picture and goes back to the front of the list.
bool KVideo::showFrame(int32_t index) {
    uint32_t* const pixels = pictures[index].pixels.get();
    if (alphaCompanion == nullptr) {
        uploadFrame(pixels);
        return true;
    }
    KVideo& companion = *alphaCompanion;
    int32_t alphaSlot = -1;
    bool mayStillCome = false;
    {
        const KEngineLock::Scope lock(companion.videoLock);
        if (companion.open) {
            companion.currentTime = companion.getTime();
            if (!companion.decodedPictures.empty()) {
                companion.takeDueSlot(alphaSlot);
            }
            mayStillCome = !companion.endOfData || !companion.decodedPictures.empty();
        }
    }
    if (alphaSlot < 0) {
        // The companion's decoder is behind: wait for it rather than pair later pictures wrongly.
        return !mayStillCome;
    }
    const uint32_t* const alpha = companion.pictures[alphaSlot].pixels.get();
    const int32_t width = std::min(pictureWidth, companion.pictureWidth);
    const int32_t height = std::min(pictureHeight, companion.pictureHeight);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* const row = pixels + static_cast<ptrdiff_t>(y) * pictureWidth;
        const uint32_t* const alphaRow = alpha + static_cast<ptrdiff_t>(y) * companion.pictureWidth;
        for (int32_t x = 0; x < width; ++x) {
            row[x] |= alphaRow[x];
        }
    }
    uploadFrame(pixels);
    const KEngineLock::Scope lock(companion.videoLock);
    companion.freePictures.push_back(alphaSlot);
    return true;
}

void KVideo::uploadFrame(const uint32_t* pixels) {
    frameShown = true;
    if (graphic) {
        graphic->createFromPixels(pixels, pictureWidth, pictureHeight, true, alphaCompanion != nullptr, false, nullptr);
    }
}

int32_t KVideo::fillAudio(void* user, uint8_t* destination, int32_t bytes) {
    return static_cast<KVideo*>(user)->copyAudio(destination, bytes);
}

// On the sound thread, with the sound lock held. The copy runs under the video lock as well, so
// that a rewind never changes a slot while it is read.
int32_t KVideo::copyAudio(uint8_t* destination, int32_t bytes) {
    const KEngineLock::Scope lock(videoLock);
    int32_t copied = 0;
    bool timed = false;
    double audioTime = 0;
    while (copied < bytes && !filledAudio.empty()) {
        const int32_t index = filledAudio.front();
        AudioSlot& slot = audioSlots[index];
        if (!timed && slot.generation == shownGeneration) {
            // The half of the sound buffer written before this one is still to be heard.
            const int64_t played = (slot.bytesFilled - slot.bytesLeft) / (2 * channels);
            audioTime = static_cast<double>(slot.firstSample + played - audioSlotLength / channels) / sampleRate;
            timed = true;
        }
        const int32_t count = std::min(slot.bytesLeft, bytes - copied);
        std::memcpy(destination + copied,
                    reinterpret_cast<const uint8_t*>(slot.pcm.get()) + (slot.bytesFilled - slot.bytesLeft),
                    static_cast<size_t>(count));
        slot.bytesLeft -= count;
        copied += count;
        if (slot.bytesLeft == 0) {
            filledAudio.pop_front();
            freeAudio.push_back(index);
        }
    }
    if (copied == 0) {
        std::memset(destination, 0, static_cast<size_t>(std::max(bytes, 0)));
        copied = bytes;
    }
    if (timed) {
        clockRunning = true;
        clockOffset = audioTime - getClock();
    }
    return copied;
}

void KVideo::rewind() {
    if (alphaCompanion != nullptr) {
        alphaCompanion->rewind();
    }
    if (!open) {
        return;
    }
    if (audio != nullptr && hasVorbis()) {
        // Played again from the start once two slots of the new sound are ready.
        audio->stopStream();
    }
    const std::lock_guard<std::mutex> decoding(decodeLock);
    const KEngineLock::Scope lock(videoLock);
    restart();
}

void KVideo::restart() {
    rewindSource();
    decodedSinceRestart = false;
    endOfData = false;
    endReached = false;
    shownGeneration = 0;
    decoderGeneration = 0;
    resetSlots();
    audioStarted = false;
    clockRunning = !(hasTheora() && hasVorbis());
    clockOffset = 0;
    clockStart = -1;
    lastClockReading = -1;
    // The decoder compares new frames with this time: the old one would make them all late.
    currentTime = getTime();
}

void KVideo::resetSlots() {
    freePictures.clear();
    decodedPictures.clear();
    filledAudio.clear();
    freeAudio.clear();
    for (int32_t i = 0; i < kSlotCount; ++i) {
        pictures[i].startTime = 0;
        pictures[i].generation = 0;
        audioSlots[i].bytesFilled = 0;
        audioSlots[i].bytesLeft = 0;
        audioSlots[i].firstSample = 0;
        audioSlots[i].generation = 0;
        freePictures.push_back(i);
        freeAudio.push_back(i);
    }
}

int32_t KVideo::getQueuedFrames() {
    const KEngineLock::Scope lock(videoLock);
    return static_cast<int32_t>(decodedPictures.size());
}

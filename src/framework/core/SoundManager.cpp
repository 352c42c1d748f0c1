/*
 * Keeps samples in a fixed table of slots and plays them at once, after a delay, or after another
 * sample has gone silent. Plays go through FindLoadedSlot, which turns an id into a loaded slot or
 * reports why it cannot. Delayed and chained plays wait in two lists that Update works through,
 * and its update count is also the clock for throttling. Public methods call one another while
 * holding the lock, so the lock must let the same thread enter it again.
 */
#include "framework/core/SoundManager.h"

#include <algorithm>

#include "framework/core/LarkLog.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/ScopedLock.h"

namespace Lark {

namespace {

// The wording matters beyond the log: a report is said once per id and text, so the long and the
// short form of the same fault are counted separately.
constexpr std::string_view kInvalidId = "WARNING : Invalid sample ID.";
constexpr std::string_view kNoSound = "WARNING : No sound instance for specified sample ID.";
// Some operations report the same faults in shorter words.
constexpr std::string_view kInvalidIdShort = "Invalid sample ID.";
constexpr std::string_view kNoSoundShort = "No sound instance for specified sample ID.";

constexpr int32_t kInstances = 2;

}  // namespace

SoundManager::SoundManager() = default;

// Runs while the slots, the lists and the lock still exist, since members are destroyed only after
// this body. The qualified name makes plain that this class's own version runs, as virtual calls
// in a destructor do not reach a derived class.
SoundManager::~SoundManager() {
    SoundManager::ReleaseAllSamples();
}

void SoundManager::Update() {
    const ScopedLock guard(lock);
    ++updateCount;
    for (size_t i = 0; i < delayedPlays.size();) {
        // Tests the value before the decrement. A delay of 0 plays in the next update; a delay of
        // 2 is seen as 2, 1 and 0, and plays in the third.
        if (delayedPlays[i].updatesLeft-- != 0) {
            ++i;
            continue;
        }
        const int32_t id = delayedPlays[i].id;
        // The erase moves the following entry to index i, so i is not advanced here; advancing it
        // would skip that entry for this update.
        delayedPlays.erase(delayedPlays.begin() + static_cast<std::ptrdiff_t>(i));
        PlayDue(id);
    }
    for (size_t i = 0; i < chainedPlays.size();) {
        ChainedPlay& entry = chainedPlays[i];
        // The count drops only in updates that find the first sample silent. With a count of 1 the
        // next sample starts in the first such update. If the first sample is played again
        // meanwhile, the count pauses but does not start over.
        if (entry.first->isPlaying() || --entry.count != 0) {
            ++i;
            continue;
        }
        // Copied out first, because entry refers into the vector and is no longer valid for this
        // play after the erase.
        const int32_t next = entry.next;
        chainedPlays.erase(chainedPlays.begin() + static_cast<std::ptrdiff_t>(i));
        PlayDue(next);
    }
}

int32_t SoundManager::FindOrLoadSample(const std::u16string& name, int32_t volume) {
    const ScopedLock guard(lock);
    for (int32_t id = 0; id < kSoundSlotCount; ++id) {
        // Compares the name as it was given, not the file that was loaded, so "step" and
        // "step.ogg" take two ids even when both load the same file. A match returns the id with
        // its present volume; the volume argument then has no effect.
        if (slots[static_cast<size_t>(id)].name == name) {
            return id;
        }
    }
    const int32_t id = GetFreeSampleId();
    return id >= 0 && LoadSample(id, name, volume) ? id : -1;
}

bool SoundManager::LoadSample(int32_t id, const std::u16string& name, int32_t volume) {
    const ScopedLock guard(lock);
    if (!IsValidSlotId(id)) {
        warnings.Say(id, "LoadSample: WARNING : Invalid sample ID.");
        return false;
    }
    const int32_t clamped = ClampVolume(volume);
    // Comes before the load is tried, so the id's former sample is gone even when the new one
    // cannot be loaded.
    ReleaseSample(id);
    const std::string path = NarrowString(name);
    if (path.empty() && !name.empty()) {
        // The name has characters that no file name here can hold; trying only the suffixes
        // would load some other file.
        return false;
    }
    std::unique_ptr<SlotSound> sound = LoadSound([&](SlotSound& candidate) {
        for (const char* const suffix : {"", ".ogg", ".wav"}) {
            // Stops at the first success, so a file with exactly the given name wins over one with
            // a suffix. The name "step" is tried as "step", "step.ogg" and "step.wav".
            if (candidate.loadSample((path + suffix).c_str(), clamped, false, kInstances)) {
                return true;
            }
        }
        return false;
    });
    if (sound == nullptr) {
        warnings.SayUnloadable(name,
                               Format("Sound \"%s\" cannot be loaded, nor with .ogg or .wav; it plays nothing", path));
        return false;
    }
    warnings.Loaded(id);
    SoundSlot& slot = slots[static_cast<size_t>(id)];
    slot.sound = std::move(sound);
    slot.name = name;
    slot.baseVolume = clamped;
    slot.volume = clamped;
    return true;
}

void SoundManager::ReleaseAllSamples() {
    const ScopedLock guard(lock);
    for (int32_t id = 0; id < kSoundSlotCount; ++id) {
        ReleaseSample(id);
    }
}

void SoundManager::ReleaseSample(int32_t id) {
    if (!IsValidSlotId(id)) {
        return;
    }
    const ScopedLock guard(lock);
    // These entries hold a plain pointer to the sound that ClearSlot is about to destroy, and
    // Update would call through it. Entries that only name this id as their next sample stay, as
    // do delayed plays; PlayDue looks the id up when they fall due.
    std::erase_if(chainedPlays, [id](const ChainedPlay& entry) { return entry.id == id; });
    SoundSlot& slot = slots[static_cast<size_t>(id)];
    if (slot.sound != nullptr) {
        slot.sound->stopSample();
    }
    ClearSlot(slot);
}

void SoundManager::PlaySampleThrottled(int32_t id, uint32_t minimumUpdates) {
    const ScopedLock guard(lock);
    SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSoundShort);
    if (slot == nullptr) {
        return;
    }
    const auto last = lastPlay.find(id);
    // With a last play at update 10 and a minimum of 3, calls are dropped up to update 13 and play
    // again from 14. A minimum of 0 still drops a second play within the same update.
    if (last != lastPlay.end() && updateCount - last->second <= minimumUpdates) {
        return;
    }
    PlayLoaded(id, *slot);
}

void SoundManager::PlaySample(int32_t id) {
    const ScopedLock guard(lock);
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidIdShort, kNoSound)) {
        PlayLoaded(id, *slot);
    }
}

void SoundManager::PlaySampleDelayed(int32_t id, uint32_t delay) {
    const ScopedLock guard(lock);
    delayedPlays.push_back({id, delay});
}

void SoundManager::SetSampleVolume(int32_t id, int32_t volume) {
    const ScopedLock guard(lock);
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSoundShort)) {
        SetSlotVolume(*slot, volume);
    }
}

void SoundManager::AdjustSampleVolume(int32_t id, int32_t delta) {
    const ScopedLock guard(lock);
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSound)) {
        // Added in 64 bits so that a large delta cannot overflow before the clamp: 70 plus
        // 2147483647 ends at 100.
        SetSlotVolume(*slot, static_cast<int64_t>(slot->volume) + delta);
    }
}

int32_t SoundManager::GetSampleBaseVolume(int32_t id) {
    const ScopedLock guard(lock);
    const SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSound);
    return slot != nullptr ? slot->baseVolume : 0;
}

int32_t SoundManager::GetSampleVolume(int32_t id) {
    const ScopedLock guard(lock);
    const SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSound);
    return slot != nullptr ? slot->volume : 0;
}

void SoundManager::PlaySampleThen(int32_t id, int32_t next, uint32_t count) {
    const ScopedLock guard(lock);
    SoundSlot* const first = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSound);
    // Both ids are checked before anything plays, so a missing next sample keeps the first one
    // silent too.
    if (first == nullptr || FindLoadedSlot(slots, warnings, next, kInvalidId, kNoSound) == nullptr) {
        return;
    }
    // Played directly rather than through PlayLoaded, so this play is not recorded and does not
    // hold back a later throttled play of the id.
    first->sound->playSample();
    chainedPlays.push_back({id, next, count, first->sound.get()});
}

void SoundManager::StopSample(int32_t id) {
    const ScopedLock guard(lock);
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSound)) {
        slot->sound->stopSample();
    }
}

void SoundManager::StopAllSamples() {
    const ScopedLock guard(lock);
    for (int32_t id = kSoundSlotCount - 1; id >= 0; --id) {
        // Passes over free ids, which StopSample would otherwise report to the log.
        if (slots[static_cast<size_t>(id)].sound != nullptr) {
            StopSample(id);
        }
    }
}

int32_t SoundManager::GetFreeSampleId() {
    const ScopedLock guard(lock);
    for (int32_t id = kSoundSlotCount - 1; id >= 0; --id) {
        if (slots[static_cast<size_t>(id)].sound == nullptr) {
            return id;
        }
    }
    return -1;
}

bool SoundManager::IsSampleIdFree(int32_t id) {
    const ScopedLock guard(lock);
    return !IsValidSlotId(id) || slots[static_cast<size_t>(id)].sound == nullptr;
}

void SoundManager::PauseSample(int32_t id, bool pause) {
    const ScopedLock guard(lock);
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSound)) {
        slot->sound->pauseStream(pause);
    }
}

bool SoundManager::IsSamplePlaying(int32_t id) {
    const ScopedLock guard(lock);
    SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSound);
    return slot != nullptr && slot->sound->isPlaying();
}

void SoundManager::SetSampleLooping(int32_t id, bool /*looping*/) {
    if (!IsValidSlotId(id)) {
        return;
    }
    const ScopedLock guard(lock);
    if (const std::unique_ptr<SlotSound>& sound = slots[static_cast<size_t>(id)].sound) {
        sound->setLoop(true);
    }
}

void SoundManager::StopSampleFade(int32_t /*id*/) {
}

bool SoundManager::IsSampleLooping(int32_t /*id*/) {
    return false;
}

void SoundManager::SilenceLoopingSamples(bool silence) {
    const ScopedLock guard(lock);
    silenceCount = silence ? silenceCount + 1 : std::max(silenceCount - 1, 0);
}

void SoundManager::FadeOutSample(int32_t /*id*/, float /*speed*/) {
    LogText("WARNING : Trying to fade out a not looping sample.");
}

std::string SoundManager::GetSampleName(int32_t id) {
    const ScopedLock guard(lock);
    if (!IsValidSlotId(id)) {
        warnings.Say(id, kInvalidId);
        return {};
    }
    // A free id within the range gives an empty text without a report, since releasing a slot
    // clears its name.
    return NarrowString(slots[static_cast<size_t>(id)].name);
}

// The caller must hold the lock and pass a slot that has a sound. The update count stored here is
// what PlaySampleThrottled measures from.
void SoundManager::PlayLoaded(int32_t id, SoundSlot& slot) {
    slot.sound->playSample();
    lastPlay[id] = updateCount;
}

// Called from Update with the lock held. The id is looked up now because its sample may have been
// released or replaced since the play was queued.
void SoundManager::PlayDue(int32_t id) {
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidId, kNoSound)) {
        PlayLoaded(id, *slot);
    }
}

}  // namespace Lark

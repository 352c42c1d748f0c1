/*
 * Plays music streams kept in numbered slots: a stream is loaded into a slot, played or faded by
 * its id, and released. Fades live in a separate map from id to a plain sound pointer and a speed,
 * and they move only when Update is called. A fade must therefore be dropped before its slot gives
 * up the sound, which ReleaseMusic takes care of. Methods call each other while holding the lock,
 * so it has to allow the same thread to enter again.
 */
#include "framework/core/MusicManager.h"

#include "framework/core/LarkLog.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/ScopedLock.h"

namespace Lark {

namespace {

constexpr std::string_view kInvalidStreamId = "WARNING : Invalid stream ID.";
constexpr std::string_view kNoStreamSound = "WARNING : No sound instance for specified stream ID.";
// Setting a volume and playing report a free id in shorter words.
constexpr std::string_view kNoStreamSoundShort = "No sound instance for specified stream ID.";

}  // namespace

MusicManager::MusicManager() = default;

MusicManager::~MusicManager() {
    const ScopedLock guard(lock);
    reservedIds.clear();
    ReleaseAllMusic();
}

// Speeds are volume units per call, not per second. A fade changes fadeLevel and the sound's own
// volume but leaves slot.volume alone, and a fade-out that reaches silence does not stop the
// stream.
void MusicManager::Update() {
    const ScopedLock guard(lock);
    for (auto entry = fades.begin(); entry != fades.end(); ++entry) {
        Fade& fade = entry->second;
        // FadeOutMusic accepts speed 0, and its negated zero also equals 0. Such a fade holds its
        // current level until it is replaced or the stream is released.
        if (fade.speed == 0.0f) {
            continue;
        }
        // Ids enter the map only after a check, so the index needs none here.
        SoundSlot& slot = slots[static_cast<size_t>(entry->first)];
        // With volume 80 and speed 0.5, the levels 80.0 and 80.5 both sound as 80; 81.0 meets the
        // limit, is put back to 80 and ends the fade. On the way down 0.0 still counts as running,
        // and the next step ends it.
        float level = slot.fadeLevel + fade.speed;
        bool ended = false;
        if (level < 0.0f) {
            level = 0.0f;
            ended = true;
        } else if (level >= static_cast<float>(slot.volume) + 1.0f) {
            // The level truncated to an integer is above the volume.
            level = static_cast<float>(slot.volume);
            ended = true;
        }
        slot.fadeLevel = level;
        fade.sound->setVolume(static_cast<int32_t>(level));
        if (ended) {
            // Erasing makes the iterator unusable, so the loop stops here; fades further on in the
            // map take their next step on the next call.
            fades.erase(entry);
            return;
        }
    }
}

void MusicManager::SetMusicVolume(int32_t id, int32_t volume) {
    const ScopedLock guard(lock);
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidStreamId, kNoStreamSoundShort)) {
        SetSlotVolume(*slot, volume);
    }
}

void MusicManager::AdjustMusicVolume(int32_t id, int32_t delta) {
    const ScopedLock guard(lock);
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidStreamId, kNoStreamSound)) {
        // The sum is made in 64 bits, so a large delta cannot overflow before SetSlotVolume gets
        // it.
        SetSlotVolume(*slot, static_cast<int64_t>(slot->volume) + delta);
    }
}

// While a fade exists this is its current level, cut to an integer, and not the volume it belongs
// to. A slot without a sound gives 0, the same as a silent stream.
int32_t MusicManager::GetMusicVolume(int32_t id) {
    const ScopedLock guard(lock);
    const SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidStreamId, kNoStreamSound);
    if (slot == nullptr) {
        return 0;
    }
    // A fade's level stays within 0 .. volume + 1.
    return fades.contains(id) ? static_cast<int32_t>(slot->fadeLevel) : slot->volume;
}

void MusicManager::StopMusic(int32_t id) {
    const ScopedLock guard(lock);
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidStreamId, kNoStreamSound)) {
        slot->sound->stopStream();
    }
}

void MusicManager::PauseMusic(int32_t id, bool pause) {
    const ScopedLock guard(lock);
    if (SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidStreamId, kNoStreamSound)) {
        slot->sound->pauseStream(pause);
    }
}

bool MusicManager::IsMusicPlaying(int32_t id) {
    const ScopedLock guard(lock);
    SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidStreamId, kNoStreamSound);
    return slot != nullptr && slot->sound->isPlaying();
}

void MusicManager::FadeOutMusic(int32_t id, float speed) {
    const ScopedLock guard(lock);
    SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidStreamId, kNoStreamSound);
    if (slot == nullptr) {
        return;
    }
    if (!slot->sound->isPlaying()) {
        LogText("SWARNING : Trying to fade out a not playing stream.");
        return;
    }
    // Written as a negation so that NaN is refused as well.
    if (!(speed >= 0.0f)) {
        LogText("WARNING : Fade out speed is < 0.");
        return;
    }
    // A running fade keeps its level: a fade-in that has reached 30 of 80 turns around at 30
    // instead of jumping to 80 first.
    if (!fades.contains(id)) {
        slot->fadeLevel = static_cast<float>(slot->volume);
    }
    fades[id] = Fade{slot->sound.get(), -speed};
}

// The flag is inverted, since PlayStep expects whether to loop. Speed 0 starts the stream without
// a new fade.
void MusicManager::PlayMusicFaded(int32_t id, int32_t /*unused*/, double speed, bool noLoop) {
    PlayStep(id, !noLoop, static_cast<float>(speed));
}

void MusicManager::FadeOutAllMusic(int32_t /*unused*/, double speed) {
    const ScopedLock guard(lock);
    for (int32_t id = 0; id < kSoundSlotCount; ++id) {
        const std::unique_ptr<SlotSound>& sound = slots[static_cast<size_t>(id)].sound;
        // Checked here so that empty slots and stopped streams are passed over without the
        // warnings FadeOutMusic would give.
        if (sound != nullptr && sound->isPlaying()) {
            FadeOutMusic(id, static_cast<float>(speed));
        }
    }
}

// Searches from the highest id down and returns -1 when none is free. The id is not claimed: a
// second call gives the same one until it is loaded or reserved.
int32_t MusicManager::GetFreeStreamId() {
    const ScopedLock guard(lock);
    for (int32_t id = kSoundSlotCount - 1; id >= 0; --id) {
        if (slots[static_cast<size_t>(id)].sound == nullptr && !reservedIds.contains(id)) {
            return id;
        }
    }
    return -1;
}

KSound* MusicManager::GetMusicSound(int32_t id) {
    const ScopedLock guard(lock);
    if (!IsValidSlotId(id)) {
        warnings.Say(id, kInvalidStreamId);
        return nullptr;
    }
    // An empty slot gives null without a warning; only an id out of range is reported.
    const std::unique_ptr<SlotSound>& sound = slots[static_cast<size_t>(id)].sound;
    return sound != nullptr ? sound->getEngineSound() : nullptr;
}

// A reservation only keeps GetFreeStreamId from offering the id; LoadMusic still accepts it. The
// id is not checked for range.
void MusicManager::ReserveStreamId(int32_t id) {
    const ScopedLock guard(lock);
    reservedIds.insert(id);
}

void MusicManager::UnreserveStreamId(int32_t id) {
    const ScopedLock guard(lock);
    reservedIds.erase(id);
}

bool MusicManager::LoadMusic(int32_t id, const std::u16string& path) {
    const ScopedLock guard(lock);
    if (!IsValidSlotId(id)) {
        warnings.Say(id, kInvalidStreamId);
        return false;
    }
    // The old stream goes before the new one is tried, so a failed load leaves the slot empty
    // rather than with its former music.
    ReleaseMusic(id);
    const std::string narrowPath = NarrowString(path);
    std::unique_ptr<SlotSound> sound =
            LoadSound([&](SlotSound& candidate) { return candidate.loadStream(narrowPath.c_str()); });
    if (sound == nullptr) {
        warnings.SayUnloadable(path, Format("Music \"%s\" cannot be loaded into stream %i; the stream stays silent, "
                                            "and each warning about it is said once",
                                            narrowPath, id));
        return false;
    }
    warnings.Loaded(id);
    SoundSlot& slot = slots[static_cast<size_t>(id)];
    slot.sound = std::move(sound);
    // FindOrLoadMusic compares this name with the path it is given, character by character, so
    // another spelling of the same path loads a second stream.
    slot.name = path;
    slot.baseVolume = GetGlobalMusicVolume();
    slot.volume = slot.baseVolume;
    return true;
}

int32_t MusicManager::FindOrLoadMusic(const std::u16string& path, bool alwaysNew) {
    const ScopedLock guard(lock);
    if (!alwaysNew) {
        for (int32_t id = 0; id < kSoundSlotCount; ++id) {
            if (slots[static_cast<size_t>(id)].name == path) {
                return id;
            }
        }
    }
    const int32_t id = GetFreeStreamId();
    if (id < 0) {
        LogText("WARNING : No valid stream ID left.");
        return -1;
    }
    return LoadMusic(id, path) ? id : -1;
}

// An id out of range is ignored without a warning, unlike in the other calls that take an id to
// act on a stream.
void MusicManager::ReleaseMusic(int32_t id) {
    if (!IsValidSlotId(id)) {
        return;
    }
    const ScopedLock guard(lock);
    // The fade points at the sound without owning it; left in the map, it would make Update call a
    // sound that is gone.
    fades.erase(id);
    SoundSlot& slot = slots[static_cast<size_t>(id)];
    if (slot.sound != nullptr) {
        slot.sound->stopStream();
    }
    ClearSlot(slot);
}

void MusicManager::ReleaseAllMusic() {
    const ScopedLock guard(lock);
    for (int32_t id = 0; id < kSoundSlotCount; ++id) {
        ReleaseMusic(id);
    }
}

void MusicManager::PlayMusic(int32_t id) {
    PlayStep(id, true, 0.0f);
}

// Common to PlayMusic and PlayMusicFaded. Speed 0 is valid and means no fade-in; it also leaves a
// fade already in the map running.
void MusicManager::PlayStep(int32_t id, bool loop, float speed) {
    const ScopedLock guard(lock);
    if (!IsValidSlotId(id)) {
        warnings.Say(id, kInvalidStreamId);
        return;
    }
    if (!(speed >= 0.0f)) {
        LogText("WARNING : Invalid fade speed (must be > 0).");
        return;
    }
    SoundSlot* const slot = FindLoadedSlot(slots, warnings, id, kInvalidStreamId, kNoStreamSoundShort);
    if (slot == nullptr) {
        return;
    }
    // The volume is set to 0 before playStream, so the stream does not start with a moment at its
    // former volume. The new entry replaces any earlier fade, and Update then raises the level to
    // slot.volume.
    if (speed > 0.0f) {
        slot->fadeLevel = 0.0f;
        slot->sound->setVolume(0);
        fades[id] = Fade{slot->sound.get(), speed};
    }
    slot->sound->playStream(loop);
}

}  // namespace Lark

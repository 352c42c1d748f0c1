/*
 * Finds, changes and empties single slots on behalf of a manager; nothing here takes a lock, so
 * the caller must hold its own.
 */
#include "framework/core/SoundSlot.h"

namespace Lark {

SoundSlot* FindLoadedSlot(SoundSlots& slots, SoundWarnings& warnings, int32_t id, std::string_view invalidText,
                          std::string_view freeText) {
    if (!IsValidSlotId(id)) {
        warnings.Say(id, invalidText);
        return nullptr;
    }
    SoundSlot& slot = slots[static_cast<size_t>(id)];
    if (slot.sound == nullptr) {
        warnings.Say(id, freeText);
        return nullptr;
    }
    return &slot;
}

// The slot must hold a sound, as one from FindLoadedSlot does.
void SetSlotVolume(SoundSlot& slot, int64_t volume) {
    slot.volume = ClampVolume(volume);
    slot.sound->setVolume(slot.volume);
}

// Works on an already empty slot too, which ReleaseSample relies on.
void ClearSlot(SoundSlot& slot) {
    if (slot.sound != nullptr) {
        slot.sound->freeSound();
        slot.sound.reset();
    }
    slot.name.clear();
    slot.fadeLevel = 0.0f;
    slot.baseVolume = 0;
    slot.volume = 0;
}

}  // namespace Lark

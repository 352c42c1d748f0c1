#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/SlotSound.h"
#include "framework/core/SoundWarnings.h"

namespace Lark {

// One id of the sound or the music manager. A free slot has no sound, an empty name, volumes 0
// and fade level 0.
struct SoundSlot {
    std::unique_ptr<SlotSound> sound;
    // The name the slot was loaded with.
    std::u16string name;
    // The volume given at load, 0..100.
    int32_t baseVolume = 0;
    // The level of a running fade, in volume units.
    float fadeLevel = 0.0f;
    // The current volume, 0..100.
    int32_t volume = 0;
};

inline constexpr int32_t kSoundSlotCount = 256;
using SoundSlots = std::array<SoundSlot, kSoundSlotCount>;

// Ids run from 0 to 255; they are compared unsigned, so a negative id is invalid as well.
constexpr bool IsValidSlotId(int32_t id) {
    return static_cast<uint32_t>(id) < static_cast<uint32_t>(kSoundSlotCount);
}

// A volume clamped to 0..100.
constexpr int32_t ClampVolume(int64_t volume) {
    return volume < 0 ? 0 : volume > 100 ? 100 : static_cast<int32_t>(volume);
}

// The slot of the id when it holds a sound. Otherwise null, after saying invalidText for an id
// outside 0..255 or freeText for a slot without a sound, once for the id.
SoundSlot* FindLoadedSlot(SoundSlots& slots, SoundWarnings& warnings, int32_t id, std::string_view invalidText,
                          std::string_view freeText);

// Stores the volume clamped to 0..100 in the slot, which holds a sound, and gives it to the sound.
void SetSlotVolume(SoundSlot& slot, int64_t volume);

// Frees and deletes the slot's sound (the caller has stopped it) and makes the slot free.
void ClearSlot(SoundSlot& slot);

}  // namespace Lark

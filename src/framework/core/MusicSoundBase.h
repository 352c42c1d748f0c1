#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/core/SlotSound.h"

namespace Lark {

// The common base of the sound and the music manager. It holds one engine sound that is never
// loaded: making it opens the sound device, so the first manager made brings sound up. Beside it
// stand the process-wide music and sound volumes, which scale every stream and every sample.
class MusicSoundBase {
public:
    MusicSoundBase();
    // Deletes the held sound after the manager has released its own.
    virtual ~MusicSoundBase();
    MusicSoundBase(const MusicSoundBase&) = delete;
    MusicSoundBase& operator=(const MusicSoundBase&) = delete;

    // One fixed update step of the application (every 10 ms).
    virtual void Update() = 0;

    // 0..100, passed to the engine together with the other stored volume. A value outside
    // 0..100 is refused with a warning. The application keeps its own setting; these store what
    // reached the engine (70 until the first call).
    static void SetGlobalMusicVolume(int32_t volume);
    static void SetGlobalSoundVolume(int32_t volume);
    static int32_t GetGlobalMusicVolume();
    static int32_t GetGlobalSoundVolume();
    // Pause or resume every sound of the process, and record it in gSoundSuspended.
    static void SuspendAll();
    static void ResumeAll();
    // Asked after each load whether the program is in the background, where sounds stay
    // suspended; the application object installs its own. Without one (tools, tests) the program
    // counts as in the foreground.
    static void SetBackgroundQuery(bool (*isInBackground)());

protected:
    // Makes a sound and runs load on it with every sound resumed, since the engine refuses loads
    // while suspended; sounds are suspended again afterwards while the application's window is in
    // the background. The loaded sound, or null (the sound deleted) when load gave false.
    static std::unique_ptr<SlotSound> LoadSound(const std::function<bool(SlotSound& sound)>& load);

private:
    std::unique_ptr<SlotSound> deviceSound;
    static int32_t musicVolume;
    static int32_t soundVolume;
    static bool (*isInBackground)();
};

// 1 after the last SuspendAll, 0 after the last ResumeAll (0 at start).
extern uint8_t gSoundSuspended;

// Whether the engine has a sound device. The game asks before it loads, plays or looks up sounds.
bool IsSoundAvailable();

}  // namespace Lark

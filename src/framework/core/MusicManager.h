#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/KEngineLock.h"
#include "framework/core/MusicSoundBase.h"
#include "framework/core/SoundSlot.h"

class KSound;

namespace Lark {

// The application's music, by stream id 0..255. Each id holds one Ogg Vorbis stream, decoded while
// it plays, with the path it was loaded from and its volumes. Tracks are played looping or once,
// faded in and out, paused, stopped and released; ids can be reserved so that the automatic
// choice of a free id skips them. Fade speeds are in volume units per update, and Update steps
// every running fade once.
//
// An id outside 0..255, or one without a stream where one is needed, is reported to the log and
// the call does nothing (and gives 0, false, null or -1). Each such report is said once per id and
// text until a stream loads into the id, and a stream that cannot be loaded is named once, so
// that a missing track asked about every update does not flood the log. Every operation may be
// called from any thread: each holds the manager's lock, and Update holds it for its whole pass.
class MusicManager : public MusicSoundBase {
public:
    MusicManager();
    // Releases every stream.
    ~MusicManager() override;

    // Steps the running fades in id order until one ends; the fades after it step at the next
    // update.
    void Update() override;

    // Clamped to 0..100; a running fade overrides the stream's volume at its next step.
    virtual void SetMusicVolume(int32_t id, int32_t volume);
    virtual void AdjustMusicVolume(int32_t id, int32_t delta);
    // The level of the id's fade while it has one, else its volume.
    virtual int32_t GetMusicVolume(int32_t id);
    // Stops the stream and rewinds it.
    virtual void StopMusic(int32_t id);
    virtual void PauseMusic(int32_t id, bool pause);
    virtual bool IsMusicPlaying(int32_t id);
    // Fades a playing stream down to 0, where it keeps playing silently until stopped; a running
    // fade-in turns round at its current level. Speed 0 holds the level where it is.
    virtual void FadeOutMusic(int32_t id, float speed);
    // Plays the stream, looping unless noLoop. Speed 0 plays at once at the stream's volume; a
    // speed above 0 starts it at 0 and fades it in to its volume. The second argument has no
    // effect.
    virtual void PlayMusicFaded(int32_t id, int32_t unused, double speed, bool noLoop);
    // FadeOutMusic for every playing stream, from id 0 upward. The first argument has no effect.
    virtual void FadeOutAllMusic(int32_t unused, double speed);
    // The highest id that holds no stream and is not reserved, or -1.
    virtual int32_t GetFreeStreamId();
    // The engine sound of the id; null for a free id or one that holds no engine sound.
    virtual KSound* GetMusicSound(int32_t id);
    // Reserved ids are skipped by GetFreeStreamId; LoadMusic still loads them.
    virtual void ReserveStreamId(int32_t id);
    virtual void UnreserveStreamId(int32_t id);

    // Releases the id, then loads the path (no extension is added) as a stream. Its volume and
    // base volume become the global music volume; the stream itself plays at full volume until a
    // volume call or a fade sets it. A failed load leaves the id free.
    bool LoadMusic(int32_t id, const std::u16string& path);
    // Unless alwaysNew, the lowest id already loaded from exactly this path (a free id matches
    // the empty path); otherwise loads the path into GetFreeStreamId's id. -1 when no id is free
    // or the load fails.
    int32_t FindOrLoadMusic(const std::u16string& path, bool alwaysNew);
    // Stops and frees the id's stream and drops its fade; ids outside 0..255 are ignored.
    void ReleaseMusic(int32_t id);
    void ReleaseAllMusic();
    // Plays the stream looping, without a fade.
    void PlayMusic(int32_t id);

private:
    struct Fade {
        // The stream of the id; the fade is dropped when the id is released.
        SlotSound* sound;
        // Volume units per update: above 0 fades in, below 0 fades out, 0 holds.
        float speed;
    };

    void PlayStep(int32_t id, bool loop, float speed);

    SoundSlots slots;
    std::map<int32_t, Fade> fades;
    std::set<int32_t> reservedIds;
    SoundWarnings warnings;
    KEngineLock::Section lock;
};

}  // namespace Lark

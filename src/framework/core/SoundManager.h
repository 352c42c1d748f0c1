#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/KEngineLock.h"
#include "framework/core/MusicSoundBase.h"
#include "framework/core/SoundSlot.h"

namespace Lark {

// The application's sound effects, by sample id 0..255. Each id holds one sample loaded with two
// instances, so that it can overlap itself once, with its name and volumes. Besides plain plays
// it offers plays throttled to one every so many updates, plays delayed by a number of updates,
// and a play chained to the end of another sample. Update counts the application's fixed update
// steps; throttles and delays are measured in them.
//
// An id outside 0..255, or one without a sample where one is needed, is reported to the log and
// the call does nothing (and gives 0, false or -1). Each such report is said once per id and
// text until a sample loads into the id, and a sample that cannot be loaded is named once.
// Every operation may be called from any thread: each holds the manager's lock, and Update holds
// it for its whole pass.
class SoundManager : public MusicSoundBase {
public:
    SoundManager();
    // Releases every sample.
    ~SoundManager() override;

    // Plays the delayed and the chained plays that are due.
    void Update() override;

    // The lowest id already loaded under exactly this name (a free id matches the empty name);
    // otherwise loads the name into the highest free id. -1 when that fails or no id is free.
    virtual int32_t FindOrLoadSample(const std::u16string& name, int32_t volume);
    // Releases the id, then loads the first of the name, name + ".ogg" and name + ".wav" that
    // loads, at the volume clamped to 0..100. A failed load leaves the id free.
    virtual bool LoadSample(int32_t id, const std::u16string& name, int32_t volume);
    virtual void ReleaseAllSamples();
    // Stops and frees the id's sample, dropping the chained plays that wait for it; ids outside
    // 0..255 are ignored.
    virtual void ReleaseSample(int32_t id);
    // As PlaySample, unless the id was played within the last minimumUpdates updates.
    virtual void PlaySampleThrottled(int32_t id, uint32_t minimumUpdates);
    // Starts the next instance of the sample and records the update count as its last play.
    virtual void PlaySample(int32_t id);
    // Plays the id as PlaySample does in the (delay + 1)-th update from now; the id is checked
    // only then.
    virtual void PlaySampleDelayed(int32_t id, uint32_t delay);
    // Clamped to 0..100.
    virtual void SetSampleVolume(int32_t id, int32_t volume);
    virtual void AdjustSampleVolume(int32_t id, int32_t delta);
    virtual int32_t GetSampleBaseVolume(int32_t id);
    virtual int32_t GetSampleVolume(int32_t id);
    // Plays id now; once it has been silent in count updates, plays next as PlaySample does. A
    // count of 0 waits 2^32 silent updates.
    virtual void PlaySampleThen(int32_t id, int32_t next, uint32_t count);
    virtual void StopSample(int32_t id);
    virtual void StopAllSamples();
    // The highest id without a sample, or -1.
    virtual int32_t GetFreeSampleId();
    // True as well for an id outside 0..255.
    virtual bool IsSampleIdFree(int32_t id);
    // Pauses a looping sample (and resumes it); pausing a sample that does not loop stops it.
    virtual void PauseSample(int32_t id, bool pause);
    virtual bool IsSamplePlaying(int32_t id);
    // Makes the sample's next plays loop, whatever the flag says.
    virtual void SetSampleLooping(int32_t id, bool looping);

    // Samples never become fading looping instances here: these find none. IsSampleLooping is
    // false, StopSampleFade does nothing, FadeOutSample reports that the sample does not loop,
    // and SilenceLoopingSamples only counts (true adds one, false takes one away down to 0).
    virtual void StopSampleFade(int32_t id);
    virtual bool IsSampleLooping(int32_t id);
    virtual void SilenceLoopingSamples(bool silence);
    virtual void FadeOutSample(int32_t id, float speed);

    // The name narrowed to 8-bit text ("" for an id outside 0..255, or a name that cannot be
    // narrowed).
    std::string GetSampleName(int32_t id);

private:
    struct DelayedPlay {
        int32_t id;
        uint32_t updatesLeft;
    };
    struct ChainedPlay {
        int32_t id;
        int32_t next;
        uint32_t count;
        // The sample of id, which the entry waits for; the entry is dropped when id is released.
        SlotSound* first;
    };

    // PlaySample after the id has been found loaded.
    void PlayLoaded(int32_t id, SoundSlot& slot);
    // A due delayed or chained play.
    void PlayDue(int32_t id);

    SoundSlots slots;
    std::map<int32_t, uint32_t> lastPlay;
    std::vector<DelayedPlay> delayedPlays;
    std::vector<ChainedPlay> chainedPlays;
    // Updates so far; wraps after 2^32 (throttles compare differences, which wrap with it).
    uint32_t updateCount = 0;
    int32_t silenceCount = 0;
    SoundWarnings warnings;
    KEngineLock::Section lock;
};

}  // namespace Lark

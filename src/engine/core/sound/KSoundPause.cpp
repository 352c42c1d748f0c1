// Pausing and resuming one sound, and suspending every sound at once.
#include "engine/core/KEngineLog.h"
#include "engine/core/sound/KSound.h"
#include "platform/audio/SoundBuffer.h"

// A stream or a looping sample keeps its place when paused, whereas a one-shot sample is simply
// stopped. Nothing happens while sSuspended is set, which is why suspendAll sets that flag only
// after its loops and resumeAll clears it before its own.
void KSound::pauseStream(bool pause) {
    if (!loaded || sSuspended) {
        return;
    }
    if (isStream) {
        const KEngineLock::Scope lock(sSoundLock);
        // Only a real change of state acts: a second pause would otherwise overwrite the saved
        // cursor.
        if (pause && !paused) {
            pauseStreamNow();
        } else if (!pause && paused) {
            resumeStreamNow();
        }
        return;
    }
    if (pause) {
        if (loop) {
            pauseSample();
        } else {
            // stopSample leaves paused false, so a later pauseStream(false) finds nothing to
            // resume and the one-shot stays silent.
            stopSample();
        }
    } else if (paused && loop) {
        resumeSample();
    }
}

// The shown callers hold sSoundLock, which keeps the cursor and the paused flag in step for the
// sound thread. An inactive stream is left unpaused, so there is nothing to resume later.
void KSound::pauseStreamNow() {
    if (!active) {
        return;
    }
    uint32_t cursor = 0;
    buffers[0]->getCurrentPosition(&cursor, nullptr);
    buffers[0]->stop();
    savedPositions[0] = cursor;
    paused = true;
}

void KSound::resumeStreamNow() {
    if (!active) {
        return;
    }
    applyLevel(*buffers[0]);
    buffers[0]->setCurrentPosition(savedPositions[0]);
    SoundResult played = buffers[0]->play(0, 0, platform::audio::kPlayLooping);
    if (played == platform::audio::kSoundBufferLost) {
        KEngineLog::log("Sound: buffer lost, re-creating for stream");
        createStreamBuffer();
        savedPositions[0] = 0;
        // The result stays at "lost" unless the new buffer really plays, so a failed re-creation
        // ends in the warning below with paused still set.
        played = platform::audio::kSoundBufferLost;
        if (buffers[0]) {
            applyLevel(*buffers[0]);
            played = buffers[0]->play(0, 0, platform::audio::kPlayLooping);
        }
    }
    if (played != platform::audio::kSoundOk) {
        KEngineLog::log("Sound: Play returned 0x%X for stream, WARNING", played);
        return;
    }
    // Cleared only after a successful play, so a stream that failed to start still counts as
    // paused and can be resumed again.
    paused = false;
    savedPositions[0] = kNoSavedPosition;
}

void KSound::pauseSample() {
    paused = true;
    for (int32_t i = 0; i < kMaxInstances; ++i) {
        // An instance that is not playing keeps this marker, and resumeInstances skips it. Without
        // it, resuming would also start instances that had already been idle.
        savedPositions[i] = kNoSavedPosition;
        uint32_t status = 0;
        if (buffers[i] && buffers[i]->getStatus(&status) == platform::audio::kSoundOk && (status & 0x1D) != 0) {
            buffers[i]->getCurrentPosition(&savedPositions[i], nullptr);
            buffers[i]->stop();
        }
    }
}

// Restarts exactly the instances that pausing stopped, each from where it was.
void KSound::resumeSample() {
    bool failed = false;
    if (resumeInstances(failed) == platform::audio::kSoundBufferLost) {
        KEngineLog::log("Sound: buffer lost, reloading sample before resuming");
        // Failures of the first pass concerned the old buffers, so the pass over the rebuilt ones
        // starts with a clean flag.
        failed = false;
        if (!rebuildSample() || resumeInstances(failed) != platform::audio::kSoundOk) {
            failed = true;
        }
    }
    // After a failure paused stays set, so another resume can try again.
    if (!failed) {
        paused = false;
        savedPositions.fill(kNoSavedPosition);
    }
}

// Only a lost buffer ends the loop early, because then the whole sample has to be rebuilt. Other
// errors are noted in failed and the loop goes on, so one bad instance does not keep the rest
// silent.
KSound::SoundResult KSound::resumeInstances(bool& failed) {
    for (int32_t i = 0; i < kMaxInstances; ++i) {
        if (!buffers[i] || savedPositions[i] == kNoSavedPosition) {
            continue;
        }
        const SoundResult played = restartInstance(i, savedPositions[i]);
        if (played == platform::audio::kSoundBufferLost) {
            return played;
        }
        if (played != platform::audio::kSoundOk) {
            KEngineLog::log("Sound: Play returned 0x%X for sample when resuming, WARNING", played);
            failed = true;
        }
    }
    return platform::audio::kSoundOk;
}

void KSound::suspendAll() {
    if (!sInitialised || sSuspended) {
        return;
    }
    // pauseStream and isPlaying take this same lock for streams, so it has to be one that its
    // owning thread can take again.
    const KEngineLock::Scope lock(sSoundLock);
    KObjectListable::forEach<KSound>(sActiveStreams, [](KSound& sound) {
        // A sound that was paused beforehand is not marked, so resumeAll leaves it paused.
        if (!sound.paused) {
            sound.pauseStream(true);
            sound.pausedBySuspendAll = sound.paused;
        }
    });
    KObjectListable::forEach<KSound>(sAllSounds, [](KSound& sound) {
        if (!sound.paused && sound.isPlaying()) {
            sound.pauseStream(true);
            // For a one-shot sample paused is false here, since it was stopped, so it is not
            // marked for resuming.
            sound.pausedBySuspendAll = sound.paused;
        }
    });
    // Set last, because pauseStream and isPlaying return at once while it is set.
    sSuspended = true;
}

void KSound::resumeAll() {
    if (!sInitialised || !sSuspended) {
        return;
    }
    const KEngineLock::Scope lock(sSoundLock);
    sSuspended = false;
    const auto resume = [](KSound& sound) {
        if (sound.pausedBySuspendAll) {
            sound.pauseStream(false);
            sound.pausedBySuspendAll = false;
        }
    };
    KObjectListable::forEach<KSound>(sActiveStreams, resume);
    KObjectListable::forEach<KSound>(sAllSounds, resume);
}

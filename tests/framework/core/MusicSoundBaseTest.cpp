/*
 * Drives the static volume and suspend controls of MusicSoundBase, and the sounds owned by
 * SoundManager and MusicManager, against a fake backend that records calls. The volumes are static
 * and outlast a test, so the fixture puts them back after each one. Checks compare the recorded
 * calls, the captured log lines and the getters.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MusicManager.h"
#include "framework/core/MusicSoundBase.h"
#include "framework/core/SoundManager.h"
#include "support/CapturingLogSink.h"
#include "support/FakeSoundBackend.h"

using Lark::MusicSoundBase;

namespace {

class MusicSoundBaseTest : public ::testing::Test {
protected:
    // The body runs before backend and log are destroyed, so these calls still have a backend to
    // reach. The volume test relies on the 70s: its first row expects a sound volume of 70.
    ~MusicSoundBaseTest() override {
        MusicSoundBase::SetGlobalMusicVolume(70);
        MusicSoundBase::SetGlobalSoundVolume(70);
        MusicSoundBase::ResumeAll();
    }

    FakeSoundBackend backend;
    CapturingLogSink log;
};

TEST_F(MusicSoundBaseTest, GlobalVolumesOutsideZeroToHundredAreRefused) {
    // Rows run in order and build on each other: the music volume 40 set by the first row is the
    // 40 in the second row's call. A refused value makes no backend call, logs one line and leaves
    // both volumes as they were.
    struct Case {
        bool music;
        int32_t volume;
        std::vector<std::string> calls;
        std::vector<std::string> lines;
        int32_t musicAfter, soundAfter;
    } const cases[] = {
            {true, 40, {"setGlobalVolumes(40, 70)"}, {}, 40, 70},
            {false, 0, {"setGlobalVolumes(40, 0)"}, {}, 40, 0},
            {true, 101, {}, {"WARNING : Invalid music volume."}, 40, 0},
            {true, -1, {}, {"WARNING : Invalid music volume."}, 40, 0},
            {false, 101, {}, {"WARNING : Invalid sound volume."}, 40, 0},
            {false, -100, {}, {"WARNING : Invalid sound volume."}, 40, 0},
            {false, 100, {"setGlobalVolumes(40, 100)"}, {}, 40, 100},
            {true, 0, {"setGlobalVolumes(0, 100)"}, {}, 0, 100},
    };
    for (const Case& c : cases) {
        backend.calls.clear();
        log.clear();
        if (c.music) {
            MusicSoundBase::SetGlobalMusicVolume(c.volume);
        } else {
            MusicSoundBase::SetGlobalSoundVolume(c.volume);
        }
        EXPECT_EQ(backend.calls.texts(), c.calls) << c.volume;
        EXPECT_EQ(log.lines(), c.lines) << c.volume;
        EXPECT_EQ(MusicSoundBase::GetGlobalMusicVolume(), c.musicAfter);
        EXPECT_EQ(MusicSoundBase::GetGlobalSoundVolume(), c.soundAfter);
    }
}

TEST_F(MusicSoundBaseTest, SuspendAndResumeReachTheEngineAndAreRecorded) {
    MusicSoundBase::SuspendAll();
    EXPECT_EQ(Lark::gSoundSuspended, 1);
    MusicSoundBase::ResumeAll();
    EXPECT_EQ(Lark::gSoundSuspended, 0);
    EXPECT_EQ(backend.calls.names(), (std::vector<std::string>{"suspendAll", "resumeAll"}));

    EXPECT_TRUE(Lark::IsSoundAvailable());
    backend.device = false;
    EXPECT_FALSE(Lark::IsSoundAvailable());
}

TEST_F(MusicSoundBaseTest, EachManagerHoldsOneUnloadedSoundAndFreesEverythingItHolds) {
    backend.files = {"a.ogg", "b.ogg"};
    {
        // The inner block destroys both managers while backend still lives, so the counts after it
        // show what their destructors freed.
        Lark::SoundManager sounds;
        Lark::MusicManager music;
        EXPECT_EQ(backend.calls.names(), (std::vector<std::string>{"makeSound", "makeSound"}));
        ASSERT_EQ(sounds.FindOrLoadSample(u"a.ogg", 50), 255);
        ASSERT_EQ(music.FindOrLoadMusic(u"b.ogg", false), 255);
        music.ReserveStreamId(3);
        // Plays, a delayed play and a fade are left pending when the managers go.
        sounds.PlaySample(255);
        sounds.PlaySampleDelayed(255, 4);
        music.PlayMusicFaded(255, 0, 0.4, false);
        // Two loaded sounds, plus the unloaded one each manager has held since construction.
        EXPECT_EQ(backend.liveSounds(), 4u);
    }
    EXPECT_EQ(backend.liveSounds(), 0u);
    EXPECT_EQ(backend.callsOn("freeSound", "a.ogg").size(), 1u);
    EXPECT_EQ(backend.callsOn("freeSound", "b.ogg").size(), 1u);
    EXPECT_EQ(backend.callsOn("stopStream", "b.ogg").size(), 1u);
}

}  // namespace

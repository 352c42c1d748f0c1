/*
 * Drives the sample and music managers over real sound files on the hand-advanced device and
 * judges them by the device's list of buffers. Samples are loaded first, so they hold the low
 * indexes: 0 and 1 for the click, 2 and 3 for the chime. The stream is loaded last, so the last
 * buffer in the list is read as its own. Chains and fades move forward in the managers' Update,
 * which the test calls by hand.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/sound/KSound.h"
#include "fixtures/SoundFixtures.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/MusicManager.h"
#include "framework/core/SoundManager.h"
#include "support/SoundTestBase.h"

using Lark::WidenString;

namespace {

// The managers over the engine's own sounds, on the hand-driven sound device.
class SoundManagersEngineTest : public SoundTestBase {
protected:
    std::string wave(const std::string& name, uint32_t frames) {
        return write(name, fixtures::waveFile(2, 44100, 16, fixtures::sampleBytes(fixtures::rampSamples(frames, 2))));
    }

    // Both ends are included, and one snapshot of the list serves the whole check. An index past
    // the list makes at() throw, which fails the test.
    bool anyPlaying(size_t first, size_t last) {
        const std::vector<BufferState> states = buffers();
        for (size_t i = first; i <= last; ++i) {
            if (states.at(i).playing) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SoundManagersEngineTest, SamplesChainAndStreamsFadeOnTheDevice) {
    wave("click.wav", 400);
    wave("chime.wav", 800);
    const std::string track =
            write("track.ogg", fixtures::vorbisFile(fixtures::sineSamples(44100, 2, 44100, 300.0), 2, 44100));

    Lark::SoundManager sounds;
    Lark::MusicManager music;
    EXPECT_TRUE(Lark::IsSoundAvailable()) << "the first manager opened the device";
    EXPECT_TRUE(buffers().empty()) << "the managers' own sounds hold nothing";

    const int32_t click = sounds.FindOrLoadSample(WidenString(folder.file("click")), 80);
    const int32_t chime = sounds.FindOrLoadSample(WidenString(folder.file("chime")), 100);
    // Ids count down from 255 in the order of loading.
    ASSERT_EQ(click, 255);
    ASSERT_EQ(chime, 254);
    ASSERT_EQ(buffers().size(), 4u) << "two instances each";

    sounds.PlaySampleThen(click, chime, 1);
    EXPECT_TRUE(sounds.IsSamplePlaying(click));
    sounds.Update();
    EXPECT_FALSE(anyPlaying(2, 3)) << "the chime waits while the click plays";
    device().advance(500);
    EXPECT_FALSE(sounds.IsSamplePlaying(click));
    // The click has ended by itself, but the chime starts only with this Update.
    sounds.Update();
    EXPECT_TRUE(anyPlaying(2, 3));
    EXPECT_TRUE(sounds.IsSamplePlaying(chime));

    sounds.PlaySampleThen(chime, click, 1);
    // The chime is released while the click is still queued behind it, so the next Update must
    // start nothing.
    sounds.ReleaseSample(chime);
    ASSERT_EQ(buffers().size(), 2u);
    sounds.Update();
    EXPECT_FALSE(anyPlaying(0, 1)) << "the chain went with the released chime";

    const int32_t id = music.FindOrLoadMusic(WidenString(track), false);
    ASSERT_EQ(id, 255);
    KSound* const stream = music.GetMusicSound(id);
    ASSERT_NE(stream, nullptr);
    music.SetMusicVolume(id, 100);
    const int32_t full = buffers().back().volume;
    music.PlayMusicFaded(id, 0, 50.0, false);
    EXPECT_TRUE(stream->isPlaying());
    std::vector<int32_t> levels = {buffers().back().volume};
    // With a step of 50 towards 100 the fade needs two updates: silent, in between, full. The
    // third shows that it stays at full.
    for (int32_t step = 0; step < 3; ++step) {
        music.Update();
        levels.push_back(buffers().back().volume);
    }
    EXPECT_EQ(levels.front(), -10000) << "a fade-in starts silent";
    EXPECT_LT(levels[0], levels[1]);
    EXPECT_LT(levels[1], levels[2]);
    EXPECT_EQ(levels[2], full);
    EXPECT_EQ(levels[3], full);

    music.FadeOutMusic(id, 100.0f);
    music.Update();
    EXPECT_EQ(buffers().back().volume, -10000);
    EXPECT_TRUE(music.IsMusicPlaying(id)) << "a faded-out stream plays on silently";

    music.PlayMusicFaded(id, 0, 1.0, false);
    // A step of 1.0 leaves the fade unfinished here, so the next Update meets a fade whose music
    // is gone.
    music.ReleaseMusic(id);
    EXPECT_EQ(music.GetMusicSound(id), nullptr);
    music.Update();
    EXPECT_EQ(buffers().size(), 2u) << "only the click's instances are left";
}

}  // namespace

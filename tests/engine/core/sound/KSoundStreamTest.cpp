#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/SoundFixtures.h"
#include "platform/audio/SdlSoundDevice.h"
#include "support/SoundTestBase.h"
#include "support/VorbisTools.h"

namespace {

constexpr int32_t kHalf = 4096;

// The byte at a position of the callback stream: a 32-bit little-endian count of 4-byte words,
// so that every byte tells where in the stream it came from.
uint8_t streamByte(uint64_t position) {
    return static_cast<uint8_t>((position / 4) >> (8 * (position % 4)));
}

std::vector<uint8_t> streamBytes(uint64_t from, uint64_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint64_t i = 0; i < count; ++i) {
        bytes[i] = streamByte(from + i);
    }
    return bytes;
}

// A callback stream of a given length that counts its calls; the callbacks run on the sound
// thread as well as on the test's.
struct CountedSource {
    explicit CountedSource(uint64_t length) : length(length) {}

    static int32_t fill(void* user, uint8_t* destination, int32_t bytes) {
        CountedSource& source = *static_cast<CountedSource*>(user);
        ++source.fills;
        if (source.failing) {
            return -1;
        }
        const uint64_t position = source.position;
        const auto count =
                static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(bytes), source.length - position));
        for (int32_t i = 0; i < count; ++i) {
            destination[i] = streamByte(position + i);
        }
        source.position = position + count;
        return count;
    }

    static void restart(void* user) {
        CountedSource& source = *static_cast<CountedSource*>(user);
        ++source.restarts;
        source.position = 0;
    }

    const uint64_t length;
    std::atomic<uint64_t> position{0};
    std::atomic<int32_t> fills{0};
    std::atomic<int32_t> restarts{0};
    std::atomic<bool> failing{false};
};

class KSoundStreamTest : public SoundTestBase {
protected:
    std::unique_ptr<KSound> customStream(CountedSource& source) {
        auto sound = std::make_unique<KSound>();
        sound->setCustomStream(2, 16, 44100, CountedSource::restart, CountedSource::fill, &source, kHalf);
        return sound;
    }

    std::vector<uint8_t> half(int index) {
        const std::vector<uint8_t> bytes = buffers()[0].bytes;
        return std::vector<uint8_t>(bytes.begin() + index * kHalf, bytes.begin() + (index + 1) * kHalf);
    }

    // Moves the play cursor on by one half and lets the sound thread's pass run.
    void playHalf() {
        advanceBytes(kHalf);
        KSound::serviceActiveStreams();
    }
};

TEST_F(KSoundStreamTest, AStreamShorterThanOneHalfNeverStarts) {
    for (const bool loop : {false, true}) {
        CountedSource source(kHalf - 4);
        const std::unique_ptr<KSound> sound = customStream(source);
        sound->playStream(loop);
        EXPECT_FALSE(sound->isPlaying()) << loop;
        EXPECT_FALSE(buffers()[0].playing) << loop;
        EXPECT_EQ(source.restarts, 1) << "rewound once before the first refill";
    }
}

TEST_F(KSoundStreamTest, TheHalfTheCursorLeftIsRefilled) {
    CountedSource source(10 * kHalf);
    const std::unique_ptr<KSound> sound = customStream(source);
    sound->playStream(false);
    ASSERT_TRUE(sound->isPlaying());
    EXPECT_TRUE(buffers()[0].playing);
    EXPECT_TRUE(buffers()[0].looping);
    EXPECT_EQ(half(0), streamBytes(0, kHalf));
    EXPECT_EQ(half(1), streamBytes(kHalf, kHalf));

    KSound::serviceActiveStreams();
    EXPECT_EQ(source.position, 2u * kHalf) << "no refill while the cursor stays in the first half";
    advanceBytes(kHalf - 4);
    KSound::serviceActiveStreams();
    EXPECT_EQ(source.position, 2u * kHalf);

    advanceBytes(4);
    KSound::serviceActiveStreams();
    EXPECT_EQ(half(0), streamBytes(2 * kHalf, kHalf));
    EXPECT_EQ(half(1), streamBytes(kHalf, kHalf));
    playHalf();
    EXPECT_EQ(half(1), streamBytes(3 * kHalf, kHalf));
    playHalf();
    EXPECT_EQ(half(0), streamBytes(4 * kHalf, kHalf));
}

TEST_F(KSoundStreamTest, ALongStreamThatDoesNotLoopPlaysItsLastSoundThenStopsByItself) {
    CountedSource source(2 * kHalf + kHalf / 2);
    const std::unique_ptr<KSound> sound = customStream(source);
    sound->playStream(false);
    playHalf();
    std::vector<uint8_t> expected = streamBytes(2 * kHalf, kHalf / 2);
    expected.resize(kHalf, 0);
    EXPECT_EQ(half(0), expected) << "the rest of the half is silence";
    EXPECT_TRUE(sound->isPlaying());
    playHalf();
    EXPECT_EQ(half(1), std::vector<uint8_t>(kHalf, 0)) << "the refill that found nothing is silence";
    EXPECT_TRUE(sound->isPlaying()) << "the last half, partly filled, plays its sound";
    EXPECT_TRUE(buffers()[0].playing);
    advanceBytes(kHalf / 2 - 4);
    KSound::serviceActiveStreams();
    EXPECT_TRUE(sound->isPlaying()) << "one frame of sound is left";
    advanceBytes(4);
    EXPECT_FALSE(sound->isPlaying()) << "over once its last frame has played, before the thread's pass";
    KSound::serviceActiveStreams();
    EXPECT_FALSE(buffers()[0].playing) << "the silence after it is not played out";

    // Stopped, it plays again from the start.
    sound->playStream(false);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(half(0), streamBytes(0, kHalf));
}

// What a stream puts out is the decoded file, sample for sample: its last, partly filled half
// too, then nothing more than the silence of one pass of the sound thread; a looping stream goes
// on with its start.
TEST_F(KSoundStreamTest, AStreamPlaysEverySampleOfItsFile) {
    const std::vector<int16_t> source = fixtures::sineSamples(54000, 2, 44100, 440.0);
    const std::optional<std::string> encoded = fixtures::oggencFile(source, 2, 44100, 7);
    ASSERT_TRUE(encoded.has_value()) << "oggenc (vorbis-tools) is needed";
    const std::optional<std::vector<int16_t>> decoded = fixtures::oggdecSamples(*encoded);
    ASSERT_TRUE(decoded.has_value()) << "oggdec (vorbis-tools) is needed";
    ASSERT_EQ(decoded->size(), source.size());
    const std::string path = write("tune.ogg", *encoded);
    const std::vector<int16_t> once = heardAtFullVolume(*decoded, 2);

    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadStream(path.c_str()));
    sound->playStream(false);
    std::vector<int16_t> output = hearStream(*sound, 3 * 54000);
    EXPECT_FALSE(sound->isPlaying());
    ASSERT_GE(output.size(), once.size());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), output.begin())) << "every sample, the last half's too";
    EXPECT_TRUE(std::all_of(output.begin() + static_cast<std::ptrdiff_t>(once.size()), output.end(), [](int16_t level) {
        return level == 0;
    })) << "silence after the end";
    EXPECT_LT(output.size() - once.size(), 2u * 882) << "stopped within a pass of its end";

    sound->playStream(true);
    output = hearStream(*sound, 3 * 54000);
    EXPECT_TRUE(sound->isPlaying());
    std::vector<int16_t> thrice;
    for (int i = 0; i < 3; ++i) {
        thrice.insert(thrice.end(), once.begin(), once.end());
    }
    ASSERT_GE(output.size(), thrice.size());
    EXPECT_TRUE(std::equal(thrice.begin(), thrice.end(), output.begin())) << "each time round the whole file";
}

// A playlist of one short track, as a board plays its music: the track plays once, and its owner,
// who looks every 10 ms, plays it again as soon as it is over. The device mixes in the periods of
// the game's output and the sound thread passes every 20 ms. The last half of the track holds
// only 2,456 of its 16,384 frames: the rest of that half is not heard as a gap.
TEST_F(KSoundStreamTest, AOneTrackPlaylistFollowsItsTrackWithinOneMixingPeriod) {
    constexpr int kRate = 22050;
    constexpr uint32_t kTrackFrames = 2 * 16384 + 2456;
    const std::string path =
            write("tune.ogg", fixtures::vorbisFile(fixtures::sineSamples(kTrackFrames, 1, kRate, 441.0), 1, kRate));
    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadStream(path.c_str()));

    constexpr uint32_t kPeriod = platform::audio::SdlSoundDevice::kPeriodFrames;
    constexpr uint32_t kPass = 882;
    constexpr uint32_t kLook = 441;
    // Three and a half times round, in output frames at 44,100 Hz.
    constexpr uint32_t kHeard = kTrackFrames * 2 * 7 / 2;
    std::vector<int16_t> output;
    int32_t plays = 0;
    for (uint32_t now = 0; now < kHeard; ++now) {
        if (now % kLook == 0 && !sound->isPlaying()) {
            sound->playStream(false);
            ++plays;
        }
        if (now % kPass == 0) {
            KSound::serviceActiveStreams();
        }
        if (now % kPeriod == 0) {
            const std::vector<int16_t> mixed = device().advance(kPeriod);
            output.insert(output.end(), mixed.begin(), mixed.end());
        }
    }
    EXPECT_EQ(plays, 4);
    size_t longest = 0;
    size_t run = 0;
    for (size_t frame = 0; frame < output.size() / 2; ++frame) {
        run = output[2 * frame] == 0 && output[2 * frame + 1] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, kPeriod) << "output frames of silence";
}

TEST_F(KSoundStreamTest, ALoopingStreamGoesOnWithItsStartInTheSameHalf) {
    CountedSource source(2 * kHalf + kHalf / 2);
    const std::unique_ptr<KSound> sound = customStream(source);
    sound->playStream(true);
    playHalf();
    std::vector<uint8_t> expected = streamBytes(2 * kHalf, kHalf / 2);
    const std::vector<uint8_t> start = streamBytes(0, kHalf / 2);
    expected.insert(expected.end(), start.begin(), start.end());
    EXPECT_EQ(half(0), expected);
    playHalf();
    EXPECT_EQ(half(1), streamBytes(kHalf / 2, kHalf));
    EXPECT_TRUE(sound->isPlaying());
    sound->stopStream();
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(KSoundStreamTest, AFailingSourceNeverStartsAndEndsAStream) {
    CountedSource source(10 * kHalf);
    source.failing = true;
    const std::unique_ptr<KSound> sound = customStream(source);
    sound->playStream(true);
    EXPECT_FALSE(sound->isPlaying());

    source.failing = false;
    sound->playStream(false);
    ASSERT_TRUE(sound->isPlaying());
    const std::vector<uint8_t> before = half(0);
    source.failing = true;
    playHalf();
    EXPECT_EQ(half(0), before) << "a failed refill leaves the buffer alone";
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(KSoundStreamTest, AnOggStreamRewindsWhenItStops) {
    const std::vector<int16_t> samples = fixtures::sineSamples(44100, 2, 44100, 300.0);
    const std::string path = write("music.ogg", fixtures::vorbisFile(samples, 2, 44100));
    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadStream(path.c_str()));
    sound->playStream(false);
    ASSERT_TRUE(sound->isPlaying());
    const std::vector<uint8_t> bytes = buffers()[0].bytes;
    ASSERT_EQ(bytes.size(), 0x10000u);
    const std::vector<uint8_t> first(bytes.begin(), bytes.begin() + 0x8000);
    int passes = 0;
    while (sound->isPlaying() && passes < 100) {
        device().advance(0x8000 / 4);
        KSound::serviceActiveStreams();
        ++passes;
    }
    EXPECT_FALSE(sound->isPlaying());
    // 176400 bytes make 5.4 halves: two at the start, the rest in four refills, nothing in the
    // fifth; the sixth pass finds the last, partly filled half played.
    EXPECT_EQ(passes, 6);
    sound->playStream(true);
    const std::vector<uint8_t> again = buffers()[0].bytes;
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + 0x8000), first);
}

TEST_F(KSoundStreamTest, MusicVolumeScalesStreams) {
    CountedSource source(10 * kHalf);
    const std::unique_ptr<KSound> sound = customStream(source);
    KSound::setGlobalVolumes(50, 100);
    sound->playStream(true);
    EXPECT_EQ(buffers()[0].volume, -831);
    KSound::setGlobalVolumes(100, 10);
    EXPECT_EQ(buffers()[0].volume, -12);
    sound->setVolume(10);
    EXPECT_EQ(buffers()[0].volume, -2761);
}

TEST_F(KSoundStreamTest, PausingAStreamKeepsItsCursor) {
    CountedSource source(10 * kHalf);
    const std::unique_ptr<KSound> sound = customStream(source);
    sound->playStream(true);
    advanceBytes(400);
    sound->pauseStream(true);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(buffers()[0].playing);
    sound->playStream(true);
    EXPECT_FALSE(buffers()[0].playing) << "a paused stream does not start";
    playHalf();
    EXPECT_EQ(source.position, 2u * kHalf) << "a paused stream is not refilled";
    sound->pauseStream(false);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(buffers()[0].cursor, 400u);
}

TEST_F(KSoundStreamTest, SuspendingTwiceNeedsOneResumeAndStreamsPausedBeforeStayPaused) {
    CountedSource firstSource(10 * kHalf);
    CountedSource secondSource(10 * kHalf);
    const std::unique_ptr<KSound> playing = customStream(firstSource);
    const std::unique_ptr<KSound> pausedBefore = customStream(secondSource);
    playing->playStream(true);
    pausedBefore->playStream(true);
    pausedBefore->pauseStream(true);

    CountedSource thirdSource(10 * kHalf);
    const std::unique_ptr<KSound> startedWhileSuspended = customStream(thirdSource);

    KSound::suspendAll();
    KSound::suspendAll();
    EXPECT_FALSE(playing->isPlaying());
    playing->stopStream();
    startedWhileSuspended->playStream(true);
    EXPECT_FALSE(buffers()[2].playing) << "a stream started in the background waits for resumeAll";
    KSound::resumeAll();
    EXPECT_TRUE(playing->isPlaying()) << "stopping does nothing while suspended";
    EXPECT_TRUE(startedWhileSuspended->isPlaying());
    EXPECT_TRUE(buffers()[2].playing);
    EXPECT_FALSE(pausedBefore->isPlaying());
    pausedBefore->pauseStream(false);
    EXPECT_TRUE(pausedBefore->isPlaying());
}

TEST_F(KSoundStreamTest, ALostBufferIsReCreatedWhenAStreamStarts) {
    CountedSource source(10 * kHalf);
    const std::unique_ptr<KSound> sound = customStream(source);
    device().loseBuffers();
    sound->playStream(true);
    EXPECT_TRUE(log.contains("Sound: buffer lost, re-creating for stream"));
    ASSERT_EQ(buffers().size(), 1u);
    EXPECT_TRUE(buffers()[0].playing);
    EXPECT_EQ(half(0), streamBytes(0, kHalf)) << "the new buffer starts the stream over";
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(KSoundStreamTest, ALostBufferIsReCreatedWhenAStreamResumes) {
    CountedSource source(10 * kHalf);
    const std::unique_ptr<KSound> sound = customStream(source);
    sound->playStream(true);
    advanceBytes(400);
    sound->pauseStream(true);
    device().loseBuffers();
    sound->pauseStream(false);
    EXPECT_TRUE(log.contains("Sound: buffer lost, re-creating for stream"));
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(buffers()[0].playing);
    EXPECT_EQ(buffers()[0].cursor, 0u);
}

// A stream started or left playing while sounds are suspended is still serviced by the thread;
// freeing or deleting it then must take it off the active list before its buffers go.
TEST_F(KSoundStreamTest, FreeingAStreamWhileSuspendedTakesItOffTheActiveList) {
    CountedSource firstSource(10 * kHalf);
    CountedSource secondSource(10 * kHalf);
    std::unique_ptr<KSound> first = customStream(firstSource);
    std::unique_ptr<KSound> second = customStream(secondSource);
    first->playStream(true);
    KSound::suspendAll();
    second->playStream(true);
    first->freeSound();
    second.reset();
    playHalf();
    KSound::resumeAll();
    EXPECT_FALSE(first->isPlaying());
    playHalf();

    // Freed, it was neither paused nor waiting for resumeAll: made a stream again, it plays.
    first->setCustomStream(2, 16, 44100, CountedSource::restart, CountedSource::fill, &secondSource, kHalf);
    first->playStream(false);
    EXPECT_TRUE(first->isPlaying());
}

TEST_F(KSoundStreamTest, TheSoundThreadRefillsOnItsOwn) {
    CountedSource source(2 * kHalf + kHalf / 2);
    const std::unique_ptr<KSound> sound = customStream(source);
    sound->playStream(false);
    advanceBytes(kHalf);
    for (int i = 0; i < 500 && source.position != 2u * kHalf + kHalf / 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(source.position, 2u * kHalf + kHalf / 2);
    // The next refill finds the source dry; the half after it ends the stream.
    const int32_t fills = source.fills;
    advanceBytes(kHalf);
    for (int i = 0; i < 500 && source.fills == fills; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(sound->isPlaying());
    advanceBytes(kHalf);
    for (int i = 0; i < 500 && sound->isPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(sound->isPlaying());
}

// While no stream is active the sound thread sleeps until one starts, instead of waking every
// 20 ms for nothing; a stream started after a long silence is still refilled by it, and once the
// stream stops the thread sleeps again.
TEST_F(KSoundStreamTest, TheSoundThreadSleepsWhileNoStreamIsActive) {
    const auto passesWhile = [](std::chrono::milliseconds interval) {
        const uint64_t before = KSound::getSoundThreadPasses();
        std::this_thread::sleep_for(interval);
        return KSound::getSoundThreadPasses() - before;
    };
    CountedSource source(10 * kHalf);
    const std::unique_ptr<KSound> sound = customStream(source);
    EXPECT_EQ(passesWhile(std::chrono::milliseconds(200)), 0u) << "no stream yet";

    sound->playStream(true);
    advanceBytes(kHalf);
    for (int i = 0; i < 500 && source.position != 3u * kHalf; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(source.position, 3u * kHalf) << "the half the cursor left is refilled by the thread";

    sound->stopStream();
    // The pass after the stop finds the list empty; from then on the thread sleeps.
    const uint64_t stopped = KSound::getSoundThreadPasses();
    for (int i = 0; i < 500 && KSound::getSoundThreadPasses() == stopped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(passesWhile(std::chrono::milliseconds(200)), 0u) << "the stream stopped";
}

TEST_F(KSoundStreamTest, CustomStreamsNeedAFillCallbackAndAHalf) {
    CountedSource source(10 * kHalf);
    const auto sound = std::make_unique<KSound>();
    sound->setCustomStream(2, 16, 44100, nullptr, nullptr, &source, kHalf);
    sound->playStream(true);
    EXPECT_FALSE(sound->isPlaying());
    sound->setCustomStream(2, 16, 44100, nullptr, CountedSource::fill, &source, 0);
    sound->playStream(true);
    EXPECT_FALSE(sound->isPlaying());
    sound->setCustomStream(70000, 16, 44100, nullptr, CountedSource::fill, &source, kHalf);
    EXPECT_TRUE(log.contains("Sound: CreateSoundBuffer (secondary) returned 0x80A50001, ERROR"));
    sound->playStream(true);
    EXPECT_FALSE(sound->isPlaying());
    sound->setCustomStream(1, 16, 22050, nullptr, CountedSource::fill, &source, kHalf);
    sound->playStream(true);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(source.restarts, 0);
}

}  // namespace

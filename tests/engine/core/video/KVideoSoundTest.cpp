#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "VideoTestBase.h"
#include "fixtures/SoundFixtures.h"
#include "fixtures/VideoFixtures.h"
#include "support/ArchiveFixtures.h"

using demogen::TheoraSettings;

namespace {

// 25 frames a second with 44.1 kHz stereo: a sound slot holds four frames' worth, 14112 samples,
// and the stream's halves are one slot each (7056 frames, 0.16 s).
constexpr uint32_t kHalfFrames = 7056;
constexpr uint32_t kHalfBytes = kHalfFrames * 4;

}  // namespace

class KVideoSoundTest : public VideoTestBase {
protected:
    explicit KVideoSoundTest(SoundDeviceScope::Kind kind = SoundDeviceScope::Kind::manual) : VideoTestBase(kind) {}

    std::string writeClipWithSound(const std::string& name, int32_t frames) {
        const TheoraSettings settings;
        return write(name, fixtures::theoraFileWithSound(fixtures::indexedFrames(settings, frames), settings,
                                                         static_cast<uint32_t>(frames) * 44100 / 25, 2, 44100));
    }

    // Calls readFrame until the sound plays.
    static void readUntilPlaying(KVideo& video, KSound& sound) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!sound.isPlaying() && std::chrono::steady_clock::now() < deadline) {
            video.readFrame();
        }
        ASSERT_TRUE(sound.isPlaying());
    }

    // Moves the sound device on by one half and lets the sound thread's pass run.
    void playHalf() {
        device().advance(kHalfFrames);
        KSound::serviceActiveStreams();
    }
};

TEST_F(KVideoSoundTest, TheClockFollowsTheSound) {
    const std::string path = writeClipWithSound("sound.ogv", 25);
    KSound sound;
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, &sound, false, false));
    ASSERT_EQ(buffers().size(), 1u);
    EXPECT_EQ(buffers()[0].format.channels, 2u);
    EXPECT_EQ(buffers()[0].format.samplesPerSecond, 44100u);
    EXPECT_EQ(buffers()[0].bytes.size(), 2 * kHalfBytes);
    EXPECT_FALSE(sound.isPlaying()) << "the sound starts once two slots are decoded";

    waitForQueue(video, 8);
    // Time for the decoder to fill its sound slots too: the refills below must find them.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Until the sound starts the video's clock stands at 0.
    moveClockTo(300);
    readUntilPlaying(video, sound);
    const std::vector<uint8_t> bytes = buffers()[0].bytes;
    EXPECT_NE(std::count(bytes.begin(), bytes.end(), 0), static_cast<std::ptrdiff_t>(bytes.size()));
    for (int i = 0; i < 20; ++i) {
        video.readFrame();
    }
    EXPECT_EQ(shownIndices(video), std::vector<int32_t>{0});

    // The engine's clock stands still now; only the sound moves the video on. One half played
    // puts the video at 0.16 s: frames 0 to 3 are due (frame 4 from 0.16 s on, frame 5 from
    // 0.2 s).
    playHalf();
    for (int i = 0; i < 20; ++i) {
        video.readFrame();
    }
    EXPECT_GE(lastShownIndex(video), 3);
    EXPECT_LE(lastShownIndex(video), 4);
    playHalf();
    for (int i = 0; i < 20; ++i) {
        video.readFrame();
    }
    EXPECT_GE(lastShownIndex(video), 7);
    EXPECT_LE(lastShownIndex(video), 8);
    const std::vector<int32_t> shown = shownIndices(video);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST_F(KVideoSoundTest, AStreamThatIsNotThereIsNotPlayed) {
    // Theora alone with a sound: the sound is left alone; Theora and Vorbis without a sound: the
    // Vorbis stream is ignored. Both run on the timer.
    const std::string videoOnly = writeClip("video.ogv", TheoraSettings{}, 4);
    const std::string withSound = writeClipWithSound("both.ogv", 4);
    for (const bool giveSound : {true, false}) {
        KSound sound;
        KVideo video;
        ASSERT_TRUE(video.openVideo((giveSound ? videoOnly : withSound).c_str(), false, nullptr,
                                    giveSound ? &sound : nullptr, false, false));
        EXPECT_TRUE(buffers().empty()) << giveSound;
        const int32_t start = clockTime;
        waitForQueue(video, 4);
        video.readFrame();
        moveClockTo(start + 41);
        readUntilUploads(video, 2);
        EXPECT_EQ(shownIndices(video), (std::vector<int32_t>{0, 1})) << giveSound;
        EXPECT_FALSE(sound.isPlaying());
    }
}

TEST_F(KVideoSoundTest, SoundAloneEndsOnceItHasBeenPlayed) {
    const std::string path =
            write("voice.ogg", fixtures::vorbisFile(fixtures::sineSamples(22050, 2, 44100, 300.0), 2, 44100));
    KSound sound;
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, &sound, false, false));
    EXPECT_TRUE(log.contains("KVideo: " + path + ": no video stream found, WARNING"));
    EXPECT_EQ(video.getFrameWidth(), 0.0f);
    EXPECT_EQ(video.getGraphic(), nullptr);
    ASSERT_EQ(buffers().size(), 1u);
    EXPECT_EQ(buffers()[0].bytes.size(), 2u * 16384 * 2) << "slots of 16384 samples";
    readUntilPlaying(video, sound);
    for (int i = 0; i < 40 && !video.isEndReached(); ++i) {
        device().advance(8192);
        KSound::serviceActiveStreams();
        video.readFrame();
    }
    EXPECT_TRUE(video.isEndReached());
    EXPECT_FALSE(video.hasFrame());
}

TEST_F(KVideoSoundTest, ClosingWhileSoundsAreSuspendedDetachesTheStream) {
    const std::string path = writeClipWithSound("sound.ogv", 25);
    const auto sound = std::make_unique<KSound>();
    auto video = std::make_unique<KVideo>();
    ASSERT_TRUE(video->openVideo(path.c_str(), false, nullptr, sound.get(), false, false));
    readUntilPlaying(*video, *sound);
    KSound::suspendAll();
    video.reset();
    KSound::resumeAll();
    // A stream left behind would call back into the deleted video here.
    playHalf();
    playHalf();
    EXPECT_FALSE(sound->isPlaying());

    // The same sound plays the next video.
    KVideo next;
    ASSERT_TRUE(next.openVideo(path.c_str(), false, nullptr, sound.get(), false, false));
    readUntilPlaying(next, *sound);
}

TEST_F(KVideoSoundTest, RewindAndCloseWhileEverythingRuns) {
    const std::string path = writeClipWithSound("sound.ogv", 25);
    KSound sound;
    for (int round = 0; round < 3; ++round) {
        KVideo video;
        ASSERT_TRUE(video.openVideo(path.c_str(), round == 1, nullptr, &sound, true, false));
        for (int i = 0; i < 30; ++i) {
            video.readFrame();
            if (sound.isPlaying()) {
                playHalf();
            }
            moveClockTo(clockTime + 7);
            if (i % 7 == 3) {
                video.rewind();
                EXPECT_FALSE(sound.isPlaying()) << "played again from the start once decoded";
            }
        }
        video.closeVideo();
        EXPECT_FALSE(sound.isPlaying());
    }
}

TEST_F(KVideoSoundTest, AFileFromTheReferenceEncoderPlays) {
    // libtheora's own example encoder, from a YUV4MPEG2 picture stream and a WAV file.
    std::string frames = "YUV4MPEG2 W32 H32 F25:1 Ip A1:1 C420jpeg\n";
    for (int32_t i = 0; i < 5; ++i) {
        frames += "FRAME\n";
        frames += std::string(32 * 32, static_cast<char>(fixtures::indexedLuma(i)));
        frames += std::string(2 * 16 * 16, static_cast<char>(128));
    }
    const std::string pictures = write("in.y4m", frames);
    const std::string wave = write(
            "in.wav",
            fixtures::waveFile(2, 44100, 16, fixtures::sampleBytes(fixtures::sineSamples(8820, 2, 44100, 440.0))));
    const std::string path = folder.file("reference.ogv");
    const std::string command =
            "theora_encoder_example -v 10 -a 3 -o '" + path + "' '" + wave + "' '" + pictures + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    KSound sound;
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, &sound, false, false));
    EXPECT_EQ(video.getFrameWidth(), 32.0f);
    ASSERT_EQ(buffers().size(), 1u);
    readUntilPlaying(video, sound);
    // Once the sound has run out the timer moves the clock on.
    for (int i = 0; i < 40 && !video.isEndReached(); ++i) {
        playHalf();
        moveClockTo(clockTime + 160);
        for (int call = 0; call < 5; ++call) {
            video.readFrame();
        }
    }
    readUntilEnd(video);
    const std::vector<int32_t> shown = shownIndices(video);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 4);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

class KVideoWithoutDeviceTest : public KVideoSoundTest {
protected:
    KVideoWithoutDeviceTest() : KVideoSoundTest(SoundDeviceScope::Kind::none) {}
};

TEST_F(KVideoWithoutDeviceTest, AVideoWhoseSoundCannotPlayRunsOnTheTimer) {
    const std::string path = writeClipWithSound("sound.ogv", 10);
    KSound sound;
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, &sound, false, false));
    waitForQueue(video, 8);
    readUntilUploads(video, 1);
    for (int i = 0; i < 20; ++i) {
        video.readFrame();
    }
    moveClockTo(clockTime + 41);
    readUntilUploads(video, 2);
    EXPECT_EQ(shownIndices(video), (std::vector<int32_t>{0, 1}));
}

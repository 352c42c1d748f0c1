/*
 * Decodes the demo's pictures, sounds, music, one video, animations and text table, then checks
 * what comes out: sizes, lengths, loudness, line counts and texts. Most tests pick files by
 * extension, some also by folder, and gather failures as strings, so that one run names the
 * offenders together instead of halting at the first. The sound tests share a fixture with a
 * manual device, and those that measure samples read them back from its buffers after a load.
 * Animations are checked twice, by counting lines here and through the reader that fills a cache
 * entry.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoTree.h"
#include "engine/core/KEngineImage.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/core/sound/KSound.h"
#include "engine/core/video/KVideo.h"
#include "engine/render/KEngineRender.h"
#include "game/scenes/AnimationFileFormat.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/SoundDeviceScope.h"

// What the generators wrote, read back by the engine's own readers.
namespace {

bool endsWith(const std::string& text, const std::string& end) {
    // The size test must come first: with a longer ending the unsigned subtraction would wrap and
    // compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> filesEndingIn(const std::string& extension) {
    std::vector<std::string> out;
    for (const std::string& file : demo::gameFiles()) {
        if (endsWith(file, extension)) {
            out.push_back(file);
        }
    }
    return out;
}

std::string fullPath(const std::string& file) {
    return (demo::gameFolder() / file).string();
}

class DemoSoundTest : public ::testing::Test {
protected:
    using Decoded = platform::audio::ManualSoundDevice::BufferState;

    // Each tune decoded whole, handed to the check with its name; a tune that does not load joins
    // the offenders.
    void ForEachDecodedTune(std::vector<std::string>& offenders,
                            const std::function<void(const std::string&, const Decoded&)>& check) {
        for (const std::string& file : filesEndingIn(".ogg")) {
            // A search from position 0 backwards can match only at the very start, so this is a
            // prefix test.
            if (file.rfind("music/", 0) != 0) {
                continue;
            }
            KSound sound;
            if (!sound.loadSample(fullPath(file).c_str(), 100, false, 1)) {
                offenders.push_back(file + " does not load");
                continue;
            }
            // The check runs while the sound still lives and gets the device's own buffer state,
            // so it must copy whatever it wants to keep.
            check(file, scope.device().getBuffers().at(0));
        }
    }

    // Members are built in this order and destroyed in reverse, so the file registry is in place
    // before the device and outlasts it.
    FileRegistryScope files{demo::gameFolder().string()};
    SoundDeviceScope scope{SoundDeviceScope::Kind::manual};
};

// The first sample that steps from the one before by more than three times any step of the
// window before it (a click), ignoring steps of 256 or less; none when there is no such sample.
std::optional<size_t> firstClick(const std::vector<int16_t>& samples, size_t window) {
    constexpr int32_t kQuietStep = 256;
    // Entry 0 stays 0, as the first sample has no predecessor. The differences are 32-bit, since
    // two 16-bit samples can lie 65535 apart.
    std::vector<int32_t> steps(samples.size(), 0);
    for (size_t i = 1; i < samples.size(); ++i) {
        steps[i] = std::abs(samples[i] - samples[i - 1]);
    }
    // Indices of the window's steps whose largest is at the front.
    std::deque<size_t> largest;
    for (size_t i = 1; i < steps.size(); ++i) {
        // Here the deque covers the window steps before i, not i itself, and i > window waits
        // until that many exist. The window must be at least 1, or front() would meet an empty
        // deque. With a window of 3 and steps 100, 90, 120 the limit is 360, so 361 is a click;
        // after steps of 10 the limit is 256, so 257 is one.
        if (i > window && steps[i] > std::max(3 * steps[largest.front()], kQuietStep)) {
            return i;
        }
        // An older step that is no larger can't be the maximum again, as the newer one stays in
        // the window longer. Dropping it keeps the values falling from front to back, and since
        // each index enters once, the whole scan takes linear time.
        while (!largest.empty() && steps[largest.back()] <= steps[i]) {
            largest.pop_back();
        }
        largest.push_back(i);
        // One index enters per pass, so at most one at the front has grown too old for the next
        // pass.
        if (largest.front() + window <= i) {
            largest.pop_front();
        }
    }
    return std::nullopt;
}

}  // namespace

TEST(DemoDecode, EveryPictureDecodes) {
    std::vector<std::string> offenders;
    const std::vector<std::string> pictures = filesEndingIn(".png");
    for (const std::string& file : pictures) {
        const std::string bytes = demo::readGameFile(file);
        KImageBufferHolder image;
        if (!image.image.decode(KEngineImage::kTypePng, reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size())) ||
            image.image.width < 1 || image.image.height < 1) {
            offenders.push_back(file);
        }
    }
    // Without a minimum count, an empty file list would leave no offenders and the test would pass
    // having decoded nothing.
    EXPECT_GT(pictures.size(), 50u);
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoSoundTest, EverySoundLoadsAsASample) {
    std::vector<std::string> offenders;
    const std::vector<std::string> sounds = filesEndingIn(".ogg");
    for (const std::string& file : sounds) {
        if (file.rfind("sounds/", 0) != 0) {
            continue;
        }
        KSound sound;
        if (!sound.loadSample(fullPath(file).c_str(), 100, false, 1)) {
            offenders.push_back(file);
        }
    }
    EXPECT_GT(sounds.size(), 10u);
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoSoundTest, EveryTuneIsLongEnoughToStartAsAStream) {
    std::vector<std::string> offenders;
    int32_t tunes = 0;
    for (const std::string& file : filesEndingIn(".ogg")) {
        if (file.rfind("music/", 0) != 0) {
            continue;
        }
        // Counted before loading, so a tune that fails to load shows up as an offender and not as
        // a missing tune as well.
        ++tunes;
        KSound sound;
        // A stream shorter than one of its halves never starts.
        if (!sound.loadStream(fullPath(file).c_str())) {
            offenders.push_back(file + " does not load");
            continue;
        }
        sound.playStream(false);
        if (!sound.isPlaying()) {
            offenders.push_back(file + " does not start");
        }
        // Reached whether or not the stream started, because a failed start is only noted above.
        sound.stopStream();
    }
    EXPECT_GE(tunes, 2);
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

// The game fades a tune in each time it starts it over: a tune that sounds lasts more than a
// minute, so that the dip comes seldom. Silence (the tune of no music) may be short.
TEST_F(DemoSoundTest, EveryTuneThatSoundsLastsMoreThanAMinute) {
    std::vector<std::string> offenders;
    int32_t tunes = 0;
    ForEachDecodedTune(offenders, [&](const std::string& file, const Decoded& decoded) {
        // Zero bytes are silence in 16-bit samples. An empty buffer counts as silent too, since
        // all_of holds for no elements; the return skips just this tune, and the count of sounding
        // tunes is checked at the end.
        if (std::all_of(decoded.bytes.begin(), decoded.bytes.end(), [](uint8_t b) { return b == 0; })) {
            return;
        }
        ++tunes;
        // The floor of 1 avoids a division by zero. At 44100 Hz, 16-bit stereo, a second takes
        // 176400 bytes, so 10584000 bytes last exactly 60 s, which is still too short.
        const double seconds =
                static_cast<double>(decoded.bytes.size()) / std::max<uint32_t>(decoded.format.averageBytesPerSecond, 1);
        if (seconds <= 60.0) {
            offenders.push_back(file + " lasts " + std::to_string(seconds) + " s");
        }
    });
    EXPECT_GE(tunes, 2);
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

// Every note of a tune rises and dies away: nowhere does the music click.
TEST_F(DemoSoundTest, NoTuneStepsFromOneSampleToTheNext) {
    std::vector<std::string> offenders;
    ForEachDecodedTune(offenders, [&](const std::string& file, const Decoded& decoded) {
        std::vector<int16_t> samples(decoded.bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            // Low byte first, and the shift binds before the or: bytes 0x00 0x80 make 0x8000,
            // which is -32768.
            samples[i] = static_cast<int16_t>(decoded.bytes[2 * i] | decoded.bytes[2 * i + 1] << 8);
        }
        const size_t frameSamples = decoded.format.channels;
        // The window is a two-hundredth of a second, rounded down to whole frames before the
        // channels are counted in: 44100 Hz gives 220 frames, or 440 samples in stereo.
        const std::optional<size_t> click = firstClick(samples, decoded.format.samplesPerSecond / 200 * frameSamples);
        if (click) {
            offenders.push_back(file + ": a step of " +
                                std::to_string(std::abs(samples[*click] - samples[*click - 1])) + " at " +
                                std::to_string(*click / frameSamples) + " of " +
                                std::to_string(samples.size() / frameSamples) + " frames");
        }
    });
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

// Effects peak at about -6 dBFS and the music below that, so that effects which overlap each other
// and the music do not clip at the default volumes.
TEST_F(DemoSoundTest, EffectsPeakAtAboutSixDecibelsBelowFullScaleAndTunesBelowThat) {
    std::vector<std::string> offenders;
    int32_t sounds = 0;
    for (const std::string& file : filesEndingIn(".ogg")) {
        const bool effect = file.rfind("sounds/", 0) == 0;
        if (!effect && file.rfind("music/", 0) != 0) {
            continue;
        }
        KSound sound;
        if (!sound.loadSample(fullPath(file).c_str(), 100, false, 1)) {
            offenders.push_back(file + " does not load");
            continue;
        }
        ++sounds;
        const std::vector<uint8_t> bytes = scope.device().getBuffers().at(0).bytes;
        int32_t peak = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // The absolute value is taken in 32 bits, so that -32768 gives 32768, one more than
            // int16_t holds.
            peak = std::max(peak, std::abs(static_cast<int32_t>(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8))));
        }
        // A peak of 16384 gives about -6.02 dB. The floor of 1 puts silence at about -90.3 dB
        // instead of minus infinity.
        const double decibels = 20.0 * std::log10(std::max(peak, 1) / 32768.0);
        // Effects are held to a band, peaks of roughly 14640 to 18420, while tunes have only an
        // upper limit, so a silent tune passes.
        if (effect ? decibels < -7.0 || decibels > -5.0 : decibels > -6.0) {
            offenders.push_back(file + " peaks at " + std::to_string(decibels) + " dBFS");
        }
    }
    EXPECT_GT(sounds, 50);
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST_F(DemoSoundTest, TheVideoOpensAtItsSize) {
    // Declared before the video, so the makers are set up before the renderer type is restored and
    // outlive the video.
    const RendererMakersScope makers(recordingRendererMakers());
    KEngineRender::restoreRendererType(1);
    KVideo video;
    ASSERT_TRUE(video.openVideo(fullPath("images/cut_scenes/start/river.ogv").c_str(), false, nullptr, nullptr, false,
                                false));
    EXPECT_EQ(video.getFrameWidth(), 256.0f);
    EXPECT_EQ(video.getFrameHeight(), 144.0f);
    video.closeVideo();
}

TEST(DemoDecode, EveryAnimationHasItsKeyFramesAndMesh) {
    // The lines the animation reader takes: N, frames per second, N + 1 key frames of two to six
    // numbers, then optionally M triangles with 3M texture points and 3M corners per key frame.
    std::vector<std::string> offenders;
    const std::vector<std::string> animations = filesEndingIn(".anm");
    for (const std::string& file : animations) {
        std::vector<std::vector<std::string>> lines;
        std::string line;
        // The added newline closes a last line that has none. Lines without words are dropped, so
        // the indices below count only filled lines and each has a first word.
        for (const char c : demo::readGameFile(file) + "\n") {
            if (c == '\n') {
                if (!demo::words(line).empty()) {
                    lines.push_back(demo::words(line));
                }
                line.clear();
            } else {
                line += c;
            }
        }
        // The first number is one less than the key frame count. Fewer than two lines give 0
        // frames, which the next check rejects.
        const size_t frames = lines.size() >= 2 ? std::stoul(lines[0][0]) + 1 : 0;
        bool fits = lines.size() >= 2 + frames && frames > 0 && lines[0].size() == 1 && lines[1].size() == 1;
        for (size_t i = 2; fits && i < 2 + frames; ++i) {
            fits = lines[i].size() >= 2 && lines[i].size() <= 6;
        }
        if (fits && lines.size() > 2 + frames) {
            const size_t triangles = std::stoul(lines[2 + frames][0]);
            // With 2 key frames and 1 triangle the file needs 14 lines: 2 of header, 2 key frames,
            // the triangle count, 3 texture points and 3 corners for each of the 2 frames.
            fits = triangles > 0 && lines.size() == 3 + frames + 3 * triangles * (frames + 1);
            for (size_t i = 3 + frames; fits && i < lines.size(); ++i) {
                fits = lines[i].size() == 2;
            }
        }
        if (!fits) {
            offenders.push_back(file);
        }
    }
    EXPECT_FALSE(animations.empty());
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoDecode, EveryAnimationReadsWithTheGamesReader) {
    std::vector<std::string> offenders;
    for (const std::string& file : filesEndingIn(".anm")) {
        FILE* const opened = std::fopen(fullPath(file).c_str(), "rb");
        CAnimationCacheEntry entry;
        // The null test comes first, so the reader gets only an open file; closing it stays with
        // this test.
        const bool read = opened != nullptr && Lark::ReadAnmText(opened, entry);
        if (opened != nullptr) {
            std::fclose(opened);
        }
        const bool meshFits = std::all_of(entry.frames.begin(), entry.frames.end(), [&](const auto& frame) {
            return frame.corners.size() == static_cast<size_t>(entry.triangleCount) * 3;
        });
        // The mesh check holds for an empty frame list, so the minimum of two frames is what
        // catches an entry left unfilled. A triangle count of 0 passes if there are no corners or
        // texture points.
        if (!read || entry.frames.size() < 2 || entry.fps <= 0 || !meshFits ||
            entry.texturePoints.size() != static_cast<size_t>(entry.triangleCount) * 3) {
            offenders.push_back(file);
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoDecode, TheTextTableHoldsEveryEntryOfItsSource) {
    // The source is UTF-8 (ASCII here), one entry a line; the table the game reads is UTF-16 with
    // CR LF and must give the same ids and texts.
    std::ifstream source(std::string(VELLMARSH_DATA_SOURCE) + "/gametexts.txt");
    ASSERT_TRUE(source.good());
    std::map<int32_t, std::u16string> expected;
    std::string line;
    while (std::getline(source, line)) {
        const size_t blank = line.find(' ');
        const int32_t id = std::atoi(line.substr(0, blank).c_str());
        // atoi gives 0 for a line that doesn't start with a number, so such lines are skipped, as
        // are those without a blank.
        if (id != 0 && blank != std::string::npos) {
            std::u16string text;
            for (size_t i = blank + 1; i < line.size(); ++i) {
                // Matches a backslash followed by the letter n. At the end of the line compare
                // takes just the characters left, so a lone final backslash stays text.
                const bool lineBreak = line.compare(i, 2, "\\n") == 0;
                text += lineBreak ? u'\n' : static_cast<char16_t>(line[i]);
                // Steps over the letter n, so two source characters become one line break.
                i += lineBreak ? 1 : 0;
            }
            expected[id] = text;
        }
    }
    const std::string table = demo::readGameFile("data/gametexts.txt");
    ASSERT_EQ(table.compare(0, 2, "\xFF\xFE"), 0) << "the table starts with its byte-order mark";
    // The length is given because the literal holds zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_NE(table.find(std::string("\r\0\n\0", 4)), std::string::npos) << "lines end in CR LF";
    EXPECT_GT(expected.size(), 100u);
    // Comparing whole maps also catches ids that only the table has.
    EXPECT_EQ(demo::gameTexts(), expected);
}

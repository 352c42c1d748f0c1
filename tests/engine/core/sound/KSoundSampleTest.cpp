/*
 * Checks how KSound loads whole samples and plays them, from WAV and Ogg files to the buffers of a
 * test sound device. Most tests write a file, pass it to loadSample and compare the snapshots from
 * buffers() with the bytes, format, volume or cursor they expect. Playback moves on when a test
 * calls device().advance, which counts output frames, so cursors can be checked exactly. Where
 * several sounds are loaded, buffers() lists their buffers in the order of the loads. The last
 * test stands outside the fixture and sets up its own scopes, since it needs a system without a
 * device.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineFiles.h"
#include "fixtures/SoundFixtures.h"
#include "support/ArchiveFixtures.h"
#include "support/SoundTestBase.h"

namespace {

using fixtures::waveChunk;
using fixtures::waveFile;
using fixtures::waveFormatChunk;

// Converting char to uint8_t wraps modulo 256, so a char of -1 becomes 255 and compares equal to
// the buffer's unsigned byte.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class KSoundSampleTest : public SoundTestBase {
protected:
    // A 16-bit stereo WAV of frames ramp frames.
    std::string rampWave(const std::string& name, uint32_t frames) {
        // Two channels of 16 bits make 4 bytes a frame, so 1000 frames give 4000 bytes of data.
        // The rate is that of the device's output, so advancing by 100 frames moves a cursor by
        // 400 bytes.
        return write(name, waveFile(2, 44100, 16, fixtures::sampleBytes(fixtures::rampSamples(frames, 2))));
    }
};

// No load is needed, because constructing the first KSound opens the device. Priority is the
// cooperative level at which DirectSound lets a program set the format of the primary buffer.
TEST_F(KSoundSampleTest, TheFirstSoundOpensTheDeviceAndStartsThePrimaryBuffer) {
    const auto sound = std::make_unique<KSound>();
    EXPECT_TRUE(KSound::hasDevice());
    EXPECT_TRUE(log.contains("Sound: DirectSound initialized"));
    EXPECT_TRUE(log.contains("Sound: primary buffer started"));
    EXPECT_EQ(device().getCooperativeLevel(), platform::audio::kCooperativePriority);
}

TEST_F(KSoundSampleTest, VolumesFollowTheTableInHundredthsOfADecibel) {
    const std::string path = rampWave("a.wav", 64);
    // Both volumes are percentages and their attenuations add up: halving one gives -831, halving
    // both gives -1662. A zero on either side gives -10000, DirectSound's silence. Volumes out of
    // range act like the nearest limit, so 250 gives the same as 100 and -3 the same as 0. Full
    // volume is -12 and not 0, the same as for 99.
    struct Case {
        int32_t volume;
        int32_t soundVolume;
        int32_t expected;
    } const cases[] = {
            {100, 100, -12}, {99, 100, -12},  {50, 100, -831},  {10, 100, -2761}, {1, 100, -5523},   {0, 100, -10000},
            {100, 50, -831}, {50, 50, -1662}, {100, 0, -10000}, {250, 100, -12},  {-3, 100, -10000},
    };
    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, false, 1));
    EXPECT_EQ(buffers()[0].volume, -12) << "the load sets the raw volume";
    EXPECT_EQ(buffers()[0].pan, 0);
    for (const Case& c : cases) {
        // The first argument is the music volume, which applies to streams; it stays at 100 here
        // because samples follow the second.
        KSound::setGlobalVolumes(100, c.soundVolume);
        sound->setVolume(c.volume);
        EXPECT_EQ(buffers()[0].volume, c.expected) << c.volume << " at " << c.soundVolume;
        sound->playSample();
        // Starting a sample must neither go back to the volume given at the load nor apply the
        // global volume a second time, so the value has to be the same after playing.
        EXPECT_EQ(buffers()[0].volume, c.expected) << c.volume << " at " << c.soundVolume << " when played";
        EXPECT_EQ(buffers()[0].pan, 0);
    }
}

TEST_F(KSoundSampleTest, InstancesShareOneCopyAndStartRoundRobin) {
    const std::string path = rampWave("a.wav", 1000);
    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, false, 3));
    ASSERT_EQ(buffers().size(), 3u);
    // Equal storage means that the instances are duplicates over the same sample memory, so three
    // of them need 4000 bytes and not 12000.
    EXPECT_EQ(buffers()[1].storage, buffers()[0].storage);
    EXPECT_EQ(buffers()[2].storage, buffers()[0].storage);
    EXPECT_EQ(buffers()[0].bytes, bytesOf(fixtures::sampleBytes(fixtures::rampSamples(1000, 2))));

    // Each play starts the next instance; the fourth starts instance 0 again from the start.
    const std::vector<std::vector<uint32_t>> cursors = {{40, 0, 0}, {80, 40, 0}, {120, 80, 40}, {40, 120, 80}};
    // Cursors count bytes, and 10 frames are 40 bytes. After three plays the instances stand at
    // 120, 80 and 40; the fourth play sends instance 0 back to 0, and the next 10 frames take the
    // three to 40, 120 and 80.
    for (const std::vector<uint32_t>& expected : cursors) {
        sound->playSample();
        device().advance(10);
        const std::vector<SoundTestBase::BufferState> states = buffers();
        EXPECT_EQ((std::vector<uint32_t>{states[0].cursor, states[1].cursor, states[2].cursor}), expected);
    }
    // The instance furthest on is at 120 of 4000 bytes, so none can have ended by itself and it
    // takes stopSample to make isPlaying false.
    EXPECT_TRUE(sound->isPlaying());
    sound->stopSample();
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(KSoundSampleTest, InstanceCountsAreClampedAndZeroInstancesNeverSound) {
    const std::string path = rampWave("a.wav", 16);
    const auto sound = std::make_unique<KSound>();
    // Forty instances are cut to 16. The second load on the same KSound replaces the first, so
    // with a count of zero it succeeds and leaves no buffer at all.
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, false, 40));
    EXPECT_EQ(buffers().size(), 16u);
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, false, 0));
    EXPECT_TRUE(buffers().empty());
    sound->playSample();
    // The second call also covers moving on to the next instance when there are none to choose
    // from.
    sound->playSample();
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(KSoundSampleTest, WaveChunksAreWalkedAsTheyComeAndOnlyPcmIsAccepted) {
    // Six 16-bit samples make 12 bytes, or three stereo frames.
    const std::string data = fixtures::sampleBytes({1, 2, 3, 4, 5, 6});
    const std::string format = waveFormatChunk(2, 22050, 16);
    // Dropping the first 8 bytes, the chunk's id and size, leaves the bare format fields. They can
    // then be extended and wrapped again by waveChunk, which writes a size that fits the longer
    // body.
    std::string extensible = waveFormatChunk(2, 22050, 16, 0xFFFE).substr(8);
    // The length is passed explicitly because the bytes include zeros, at which a plain C string
    // would end.
    const std::string pcmSubformat("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    extensible += std::string("\x16\x00\x10\x00\x03\x00\x00\x00", 8) + pcmSubformat;
    std::string floatExtensible = extensible;
    // The subformat starts after 16 bytes of format fields and 8 of extension, so offset 24 is its
    // first byte, the one that tells float (3) from PCM (1).
    floatExtensible[24] = 3;
    // Some sizes are chosen for their arithmetic. The RIFF size format.size() + 4 + 8 + 4 covers
    // "WAVE", the format chunk, the data chunk's header and 4 bytes of its data, so just those 4
    // bytes load. A data chunk that declares 1000 bytes loads the 12 that the file has. A junk
    // size of 0xFFFFFFF8 plus its 8-byte header is 0 in 32 bits: a walk that trusted the sum would
    // stay on that chunk for ever, so the load has to fail.
    struct Case {
        const char* name;
        std::string file;
        bool loads;
        // The bytes expected in the buffer; not looked at when loads is false.
        std::string pcm;
    } const cases[] = {
            {"format then data", waveFile(format + waveChunk("data", data)), true, data},
            {"data before format", waveFile(waveChunk("data", data) + format), true, data},
            {"other chunks between", waveFile(format + waveChunk("LIST", "abcd") + waveChunk("data", data)), true,
             data},
            // The chunk after an odd-sized one starts right after it: no pad byte is skipped.
            {"odd chunk, no pad", waveFile(waveChunk("junk", "abc") + format + waveChunk("data", data)), true, data},
            {"odd chunk followed by a pad byte",
             waveFile(waveChunk("junk", "abc") + std::string(1, '\0') + format + waveChunk("data", data)), false, ""},
            {"no format", waveFile(waveChunk("data", data)), false, ""},
            {"no data", waveFile(format), false, ""},
            {"data cut short by the file", waveFile(format + waveChunk("data", data, 1000)), true, data},
            {"data cut short by the RIFF size",
             waveFile(format + waveChunk("data", data), static_cast<int64_t>(format.size() + 4 + 8 + 4)), true,
             data.substr(0, 4)},
            {"chunk size that wraps", waveFile(waveChunk("junk", "", 0xFFFFFFF8) + format + waveChunk("data", data)),
             false, ""},
            {"format too short", waveFile(waveChunk("fmt ", format.substr(8, 12)) + waveChunk("data", data)), false,
             ""},
            {"not PCM (IEEE float)", waveFile(waveFormatChunk(2, 22050, 16, 3) + waveChunk("data", data)), false, ""},
            {"not PCM (ADPCM)", waveFile(waveFormatChunk(2, 22050, 16, 2) + waveChunk("data", data)), false, ""},
            {"extensible PCM", waveFile(waveChunk("fmt ", extensible) + waveChunk("data", data)), true, data},
            {"extensible float", waveFile(waveChunk("fmt ", floatExtensible) + waveChunk("data", data)), false, ""},
            {"no channels", waveFile(waveFormatChunk(0, 22050, 16) + waveChunk("data", data)), false, ""},
            {"not RIFF", "RIFX" + waveFile(format + waveChunk("data", data)).substr(4), false, ""},
            {"not WAVE", waveFile(format + waveChunk("data", data)).replace(8, 4, "AVI "), false, ""},
            {"header only", "RIFF\x04\x00\x00\x00WAVE", false, ""},
            {"empty", "", false, ""},
    };
    // One KSound takes all the cases in turn, so a failing case that follows a loading one also
    // shows that the earlier sample's buffers are released.
    const auto sound = std::make_unique<KSound>();
    for (const Case& c : cases) {
        const std::string path = write("case.wav", c.file);
        EXPECT_EQ(sound->loadSample(path.c_str(), 100, false, 1), c.loads) << c.name;
        if (c.loads) {
            ASSERT_EQ(buffers().size(), 1u) << c.name;
            EXPECT_EQ(buffers()[0].bytes, bytesOf(c.pcm)) << c.name;
            EXPECT_EQ(buffers()[0].format.samplesPerSecond, 22050u) << c.name;
        } else {
            EXPECT_TRUE(buffers().empty()) << c.name;
        }
    }
}

TEST_F(KSoundSampleTest, EightBitMonoKeepsItsFormat) {
    // These bytes must arrive unchanged, with no conversion to 16 bits. The explicit length keeps
    // the zero byte and what follows it.
    const std::string pcm("\x80\xFF\x00\x40", 4);
    const std::string path = write("mono.wav", waveFile(1, 11025, 8, pcm));
    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, false, 1));
    const platform::audio::SoundFormat format = buffers()[0].format;
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.bitsPerSample, 8);
    // One channel of 8 bits makes a 1-byte frame, so the bytes per second equal the sample rate.
    EXPECT_EQ(format.blockAlign, 1);
    EXPECT_EQ(format.averageBytesPerSecond, 11025u);
    EXPECT_EQ(buffers()[0].bytes, bytesOf(pcm));
}

TEST_F(KSoundSampleTest, TheTypeComesFromTheLastExtensionInAnyCase) {
    const std::vector<int16_t> samples = fixtures::sineSamples(4410, 2, 44100, 440.0);
    const std::string ogg = fixtures::vorbisFile(samples, 2, 44100);
    const std::string wave = waveFile(2, 44100, 16, fixtures::sampleBytes(samples));
    // The name alone picks the decoder and the content has to match it: WAV bytes fail under .ogg
    // and .txt, and Ogg bytes fail under .wav. In "d.wav.ogg" the last extension decides.
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } const cases[] = {
            {"a.ogg", ogg, true},     {"b.OGG", ogg, true},   {"c.Wav", wave, true},
            {"d.wav.ogg", ogg, true}, {"e.txt", wave, false}, {"noextension", wave, false},
            {"f.ogg", wave, false},   {"g.wav", ogg, false},  {"h.", wave, false},
    };
    const auto sound = std::make_unique<KSound>();
    for (const Case& c : cases) {
        const std::string path = write(c.name, c.bytes);
        EXPECT_EQ(sound->loadSample(path.c_str(), 100, false, 1), c.loads) << c.name;
        EXPECT_EQ(buffers().size(), c.loads ? 1u : 0u) << c.name;
    }
    // A missing file and a null path are ordinary failures that return false, and playing the
    // empty sound afterwards does nothing.
    EXPECT_FALSE(sound->loadSample(folder.file("missing.wav").c_str(), 100, false, 1));
    EXPECT_FALSE(sound->loadSample(nullptr, 100, false, 1));
    sound->playSample();
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(KSoundSampleTest, AnOggSampleIsDecodedWhole) {
    const std::vector<int16_t> samples = fixtures::sineSamples(30000, 2, 32000, 1000.0);
    const std::string path = write("tone.ogg", fixtures::vorbisFile(samples, 2, 32000));
    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, false, 2));
    const std::vector<SoundTestBase::BufferState> states = buffers();
    ASSERT_EQ(states.size(), 2u);
    // Vorbis is lossy, so the length is compared and not the samples: 30000 stereo frames are
    // 60000 samples, or 120000 bytes.
    EXPECT_EQ(states[0].bytes.size(), samples.size() * 2);
    EXPECT_EQ(states[0].format.samplesPerSecond, 32000u);
    EXPECT_EQ(states[0].format.channels, 2);
    EXPECT_EQ(states[0].format.bitsPerSample, 16);
}

// Sets the granule position of the file's last page (the length vorbisfile reports) and seals
// the page again with its checksum.
std::string withLastGranule(std::string ogg, uint64_t granule) {
    // Searching from the end finds the start of the last page. Within an Ogg page the granule
    // position takes bytes 6 to 13 and the checksum bytes 22 to 25, both with the low byte first.
    const size_t page = ogg.rfind("OggS");
    for (int i = 0; i < 8; ++i) {
        ogg[page + 6 + i] = static_cast<char>(granule >> (8 * i));
    }
    // Ogg computes the checksum with its own field set to zero, so the old value has to be cleared
    // before the loop below.
    std::fill(ogg.begin() + static_cast<std::ptrdiff_t>(page + 22),
              ogg.begin() + static_cast<std::ptrdiff_t>(page + 26), '\0');
    // This is Ogg's CRC: it starts at 0, takes the high bit first and has no final inversion, so
    // the common zlib crc32 would give another value. With a wrong checksum the Ogg library would
    // reject the page, and the changed granule would not be seen.
    uint32_t crc = 0;
    for (size_t i = page; i < ogg.size(); ++i) {
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(ogg[i])) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    for (int i = 0; i < 4; ++i) {
        ogg[page + 22 + i] = static_cast<char>(crc >> (8 * i));
    }
    return ogg;
}

TEST_F(KSoundSampleTest, AnOggSampleLongerThanItDeclaresIsDecodedWholeAnyway) {
    const std::vector<int16_t> samples = fixtures::sineSamples(20000, 2, 44100, 700.0);
    // The stream is made from 20000 frames but its last page claims 30000, so the declared length
    // cannot be taken as the size of the sample.
    const std::string path = write("lying.ogg", withLastGranule(fixtures::vorbisFile(samples, 2, 44100), 30000));
    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, false, 2));
    // What the stream holds (its last block is no longer cut to the end), not the 30000 frames
    // it declares.
    const size_t bytes = buffers()[0].bytes.size();
    // The size must lie from 80000 bytes, the 20000 source frames, up to but not including 120000,
    // the declared frames. A buffer padded to the declared length would fail the second check.
    EXPECT_GE(bytes, samples.size() * 2);
    EXPECT_LT(bytes, 30000u * 4);
}

// Our own writer and vorbisfile could share a misreading; this file comes from the reference
// encoder's command-line tool.
TEST_F(KSoundSampleTest, AFileMadeByOggencDecodesToItsSource) {
    const std::vector<int16_t> samples = fixtures::sineSamples(22050, 1, 22050, 441.0);
    const std::string source = write("source.wav", waveFile(1, 22050, 16, fixtures::sampleBytes(samples)));
    const std::string encoded = folder.file("made by oggenc.ogg");
    // The quotes are needed because the output name contains spaces.
    const std::string command = "oggenc -Q -q 6 -o '" + encoded + "' '" + source + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "oggenc (vorbis-tools) is needed";

    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadSample(encoded.c_str(), 100, false, 1));
    const SoundTestBase::BufferState state = buffers()[0];
    EXPECT_EQ(state.format.channels, 1);
    EXPECT_EQ(state.format.samplesPerSecond, 22050u);
    // This must be an assertion that ends the test, since the loop below reads two bytes for each
    // source sample.
    ASSERT_EQ(state.bytes.size(), samples.size() * 2);
    double error = 0.0;
    double power = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The buffer holds 16-bit samples with the low byte first, so they are put together by
        // hand, whatever the byte order of the machine.
        const auto decoded = static_cast<int16_t>(state.bytes[2 * i] | state.bytes[2 * i + 1] << 8);
        // A difference can reach 65535, whose square does not fit in an int, so one factor is made
        // a double before multiplying.
        error += (decoded - samples[i]) * double(decoded - samples[i]);
        power += samples[i] * double(samples[i]);
    }
    // A thousandth of the signal's power is 30 dB below it. Decoding at the wrong pitch, level or
    // offset would leave far more error than that.
    EXPECT_LT(error, power / 1000.0) << "more than -30 dB of coding noise";
}

TEST_F(KSoundSampleTest, SamplesLoadFromAnArchive) {
    const std::string ogg = fixtures::vorbisFile(fixtures::sineSamples(4000, 1, 16000, 500.0), 1, 16000);
    ASSERT_TRUE(fixtures::writeZip(folder.file("sounds.zip"), {{"sounds/beep.ogg", ogg}}));
    ASSERT_EQ(KEngineFiles::addArchive(folder.file("sounds.zip"), 0, nullptr), KEngineFiles::kOk);
    const auto sound = std::make_unique<KSound>();
    // The path is the entry's name inside the archive, not a file in the test's folder. The 4000
    // mono frames of 2 bytes make the 8000 bytes checked next.
    EXPECT_TRUE(sound->loadSample("sounds/beep.ogg", 100, false, 1));
    EXPECT_EQ(buffers()[0].bytes.size(), 8000u);
}

TEST_F(KSoundSampleTest, BrokenOggFilesFailAndLeaveTheSoundEmpty) {
    const std::string ogg = fixtures::vorbisFile(fixtures::sineSamples(8000, 2, 44100, 300.0), 2, 44100);
    std::string corrupted = ogg;
    // Every seventh byte of the second half is changed, so the start of the file stays intact and
    // the damage is met only further on.
    for (size_t i = ogg.size() / 2; i < ogg.size(); i += 7) {
        corrupted[i] = static_cast<char>(corrupted[i] ^ 0x5A);
    }
    const std::string cases[] = {
            "", "OggS", ogg.substr(0, 60), ogg.substr(0, ogg.size() / 3), corrupted, std::string(5000, '\0')};
    const auto sound = std::make_unique<KSound>();
    for (const std::string& bytes : cases) {
        const std::string path = write("broken.ogg", bytes);
        // Cut or damaged files may still hold pages that decode, so a load that succeeds is
        // accepted here. The rule checked is that a load returning false leaves no buffer behind.
        if (!sound->loadSample(path.c_str(), 100, false, 1)) {
            EXPECT_TRUE(buffers().empty());
        }
    }
}

TEST_F(KSoundSampleTest, ALostBufferIsRebuiltFromTheKeptBytesBeforePlaying) {
    const std::string path = rampWave("a.wav", 500);
    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, false, 2));
    sound->playSample();
    device().loseBuffers();
    EXPECT_FALSE(sound->isPlaying());
    sound->playSample();
    EXPECT_TRUE(log.contains("Sound: buffer lost, reloading sample before playing"));
    const std::vector<SoundTestBase::BufferState> states = buffers();
    ASSERT_EQ(states.size(), 2u);
    // Both instances are rebuilt, not just the one about to play. The first play used instance 0,
    // so this one starts instance 1: the rebuild does not reset the turn.
    EXPECT_FALSE(states[0].lost);
    EXPECT_TRUE(states[1].playing);
    EXPECT_EQ(states[1].bytes, bytesOf(fixtures::sampleBytes(fixtures::rampSamples(500, 2))));
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(KSoundSampleTest, PausingALoopingSampleKeepsItsPlaceAndOtherSamplesStop) {
    const std::string path = rampWave("a.wav", 1000);
    const auto looping = std::make_unique<KSound>();
    const auto once = std::make_unique<KSound>();
    ASSERT_TRUE(looping->loadSample(path.c_str(), 100, true, 1));
    ASSERT_TRUE(once->loadSample(path.c_str(), 100, false, 1));
    looping->playSample();
    once->playSample();
    // This takes both cursors to 400 bytes. The same advance after the pause must leave the
    // looping one there.
    device().advance(100);
    looping->pauseStream(true);
    once->pauseStream(true);
    EXPECT_FALSE(looping->isPlaying());
    EXPECT_FALSE(once->isPlaying());
    device().advance(100);
    EXPECT_EQ(buffers()[0].cursor, 400u);
    looping->playSample();
    EXPECT_EQ(buffers()[0].cursor, 400u) << "a paused sample does not play";

    looping->pauseStream(false);
    once->pauseStream(false);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_TRUE(buffers()[0].looping);
    EXPECT_EQ(buffers()[0].cursor, 400u);
    // Pausing a sample that does not loop ends it, so there is nothing for the second call to
    // resume.
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(KSoundSampleTest, ALostBufferIsRebuiltBeforeResuming) {
    const std::string path = rampWave("a.wav", 1000);
    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, true, 1));
    sound->playSample();
    device().advance(100);
    sound->pauseStream(true);
    device().loseBuffers();
    sound->pauseStream(false);
    EXPECT_TRUE(log.contains("Sound: buffer lost, reloading sample before resuming"));
    EXPECT_TRUE(sound->isPlaying());
    // A new buffer starts at 0, so 400 shows that the position from before the loss was put back.
    EXPECT_EQ(buffers()[0].cursor, 400u);
}

TEST_F(KSoundSampleTest, WhileSuspendedNothingLoadsOrPlays) {
    const std::string path = rampWave("a.wav", 1000);
    const auto looping = std::make_unique<KSound>();
    const auto once = std::make_unique<KSound>();
    const auto pausedBefore = std::make_unique<KSound>();
    ASSERT_TRUE(looping->loadSample(path.c_str(), 100, true, 1));
    ASSERT_TRUE(once->loadSample(path.c_str(), 100, false, 1));
    ASSERT_TRUE(pausedBefore->loadSample(path.c_str(), 100, true, 1));
    looping->playSample();
    once->playSample();
    pausedBefore->playSample();
    pausedBefore->pauseStream(true);

    KSound::suspendAll();
    // Suspending is a state and not a count: the single resumeAll below undoes both calls.
    KSound::suspendAll();
    // A KSound can be constructed while suspended, but its load is refused; the same load succeeds
    // after resumeAll.
    const auto other = std::make_unique<KSound>();
    EXPECT_FALSE(other->loadSample(path.c_str(), 100, false, 1));
    EXPECT_FALSE(looping->isPlaying());
    looping->playSample();
    KSound::setGlobalVolumes(10, 10);
    EXPECT_EQ(buffers()[0].volume, -12) << "global volumes do not change while suspended";
    EXPECT_FALSE(buffers()[0].playing);
    EXPECT_FALSE(buffers()[1].playing) << "a sample that does not loop stops";

    KSound::resumeAll();
    // The three sounds show the rule for resuming: one that was looping goes on, one that plays
    // once has ended, and one paused by its owner waits for its own pauseStream(false).
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FALSE(pausedBefore->isPlaying()) << "paused by its owner, so it stays paused";
    EXPECT_TRUE(other->loadSample(path.c_str(), 100, false, 1));
}

TEST(KSoundNoDeviceTest, WithoutADeviceSamplesFailAndStreamsNeverPlay) {
    TempFolder folder;
    const FileRegistryScope files(folder.path().string());
    const CapturingLogSink log;
    // The scope has to exist before the first KSound, whose constructor tries to open the device,
    // and the log sink before both so that it catches the error.
    const SoundDeviceScope scope(SoundDeviceScope::Kind::none);
    const std::string wave = folder.write("a.wav", waveFile(2, 44100, 16, std::string(4000, '\1')));
    const std::string ogg =
            folder.write("a.ogg", fixtures::vorbisFile(fixtures::sineSamples(44100, 2, 44100, 200.0), 2, 44100));

    const auto sample = std::make_unique<KSound>();
    const auto stream = std::make_unique<KSound>();
    EXPECT_FALSE(KSound::hasDevice());
    EXPECT_TRUE(log.contains("Sound: DirectSoundCreate returned 0x80A50004, ERROR"));
    EXPECT_FALSE(sample->loadSample(wave.c_str(), 100, false, 2));
    sample->playSample();
    EXPECT_FALSE(sample->isPlaying());
    // Loading a stream succeeds without a device, unlike loading a sample; it is isPlaying that
    // stays false.
    EXPECT_TRUE(stream->loadStream(ogg.c_str()));
    stream->playStream(true);
    EXPECT_FALSE(stream->isPlaying());
    // From here on, the calls have no buffer to work on and simply have to return.
    stream->pauseStream(true);
    stream->setVolume(50);
    KSound::setGlobalVolumes(20, 30);
    KSound::suspendAll();
    KSound::resumeAll();
    KSound::serviceActiveStreams();
    stream->stopStream();
    EXPECT_FALSE(stream->isPlaying());
}

}  // namespace

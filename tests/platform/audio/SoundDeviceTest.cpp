/*
 * Exercises the buffers of a ManualSoundDevice: their creation, locking, sharing, mixing, looping,
 * fading and loss. The fixture starts a looping primary buffer first, because secondary buffers
 * stay silent and do not move until one plays. Tests fill secondary buffers by lock, copy and
 * unlock, start them, and call advance, which returns that many output frames as interleaved left
 * and right samples. Cursors are byte offsets, so one frame of 16-bit stereo moves them by 4.
 * Tests that expect exact loud levels begin with silence, since a start away from a zero crossing
 * is ramped.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/SoundFixtures.h"
#include "platform/audio/ManualSoundDevice.h"

namespace sound_device_test {

using namespace platform::audio;

namespace {

class SoundDeviceTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so tests can rely on a primary
    // buffer that plays.
    void SetUp() override {
        SoundBufferDescription primaryDescription;
        primaryDescription.flags = kCapsPrimaryBuffer;
        ASSERT_EQ(device.createSoundBuffer(primaryDescription, primary), kSoundOk);
        ASSERT_EQ(primary->play(0, 0, kPlayLooping), kSoundOk);
    }

    // The description only points at the format, so the format has to live through the create
    // call. EXPECT is used because ASSERT cannot return from a function that yields a value; after
    // a failure the caller gets whatever pointer the call left.
    std::unique_ptr<SoundBuffer> makeBuffer(const SoundFormat& format, uint32_t bytes) {
        SoundBufferDescription description;
        description.flags = 0x180C8;
        description.bufferBytes = bytes;
        description.format = &format;
        std::unique_ptr<SoundBuffer> buffer;
        EXPECT_EQ(device.createSoundBuffer(description, buffer), kSoundOk);
        return buffer;
    }

    // A buffer of 16-bit stereo at the output rate holding the given samples.
    std::unique_ptr<SoundBuffer> makeFilled(const std::vector<int16_t>& samples,
                                            SoundFormat format = makePcmFormat(2, 44100, 16)) {
        // Stereo needs an even number of samples, as a size that holds part of a frame is refused.
        const uint32_t bytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
        std::unique_ptr<SoundBuffer> buffer = makeBuffer(format, bytes);
        write(*buffer, 0, samples.data(), bytes);
        return buffer;
    }

    // Copies data into the buffer at a byte offset. A range that runs past the end comes back as
    // two pieces, the second starting at the front of the buffer, and both go back to unlock with
    // their sizes. A failed assertion leaves only this helper, not the calling test.
    static void write(SoundBuffer& buffer, uint32_t offset, const void* data, uint32_t bytes) {
        void* first = nullptr;
        void* second = nullptr;
        uint32_t firstBytes = 0;
        uint32_t secondBytes = 0;
        ASSERT_EQ(buffer.lock(offset, bytes, &first, &firstBytes, &second, &secondBytes, 0), kSoundOk);
        std::memcpy(first, data, firstBytes);
        if (secondBytes > 0) {
            std::memcpy(second, static_cast<const uint8_t*>(data) + firstBytes, secondBytes);
        }
        ASSERT_EQ(buffer.unlock(first, firstBytes, second, secondBytes), kSoundOk);
    }

    // Returns the play cursor in bytes; the write cursor is fetched too but not used.
    static uint32_t cursorOf(const SoundBuffer& buffer) {
        uint32_t play = 0;
        uint32_t write = 0;
        EXPECT_EQ(buffer.getCurrentPosition(&play, &write), kSoundOk);
        return play;
    }

    // Declared before the primary buffer, so the device is destroyed after it.
    ManualSoundDevice device;
    std::unique_ptr<SoundBuffer> primary;
};

TEST_F(SoundDeviceTest, SecondaryBuffersAreCheckedWhenMade) {
    const SoundFormat stereo16 = makePcmFormat(2, 44100, 16);
    // Two channels of 16 bits need 2 x 16 / 8 = 4 bytes a frame, so 2 contradicts the other
    // fields.
    SoundFormat wrongAlign = stereo16;
    wrongAlign.blockAlign = 2;
    SoundFormat notPcm = stereo16;
    notPcm.formatTag = 2;
    // Each refused case aims at one fault. For example, 4092 bytes are 341 whole frames of six
    // channels at 16 bits and 682 of two channels at 24 bits, so the size is not what gets them
    // refused. Three bytes of 8-bit mono are whole frames too, yet fall below the minimum of 4,
    // while 4098 leaves 2 bytes over a 4-byte frame.
    struct Case {
        const char* name;
        SoundFormat format;
        uint32_t bytes;
        SoundResult expected;
    } const cases[] = {
            {"16-bit stereo", stereo16, 4096, kSoundOk},
            {"8-bit mono", makePcmFormat(1, 11025, 8), 4, kSoundOk},
            {"smallest size", stereo16, 4, kSoundOk},
            {"empty", stereo16, 0, kSoundInvalidParam},
            {"below the smallest size", makePcmFormat(1, 8000, 8), 3, kSoundInvalidParam},
            {"above the largest size", stereo16, 0x10000000, kSoundInvalidParam},
            {"part of a frame", stereo16, 4098, kSoundInvalidParam},
            {"no channels", makePcmFormat(0, 44100, 16), 4096, kSoundInvalidParam},
            {"six channels", makePcmFormat(6, 44100, 16), 4092, kSoundInvalidParam},
            {"24 bits", makePcmFormat(2, 44100, 24), 4092, kSoundInvalidParam},
            {"rate too low", makePcmFormat(2, 99, 16), 4096, kSoundInvalidParam},
            {"rate too high", makePcmFormat(2, 200001, 16), 4096, kSoundInvalidParam},
            {"block align not channels x bits / 8", wrongAlign, 4096, kSoundInvalidParam},
            {"not PCM", notPcm, 4096, kSoundInvalidParam},
    };
    for (const Case& c : cases) {
        SoundBufferDescription description;
        description.flags = 0x180C8;
        description.bufferBytes = c.bytes;
        description.format = &c.format;
        std::unique_ptr<SoundBuffer> buffer;
        EXPECT_EQ(device.createSoundBuffer(description, buffer), c.expected) << c.name;
        // A buffer is handed out exactly when the call succeeds.
        EXPECT_EQ(buffer != nullptr, c.expected == kSoundOk) << c.name;
    }

    SoundBufferDescription wrongSize;
    wrongSize.size = 36;
    wrongSize.bufferBytes = 4096;
    wrongSize.format = &stereo16;
    std::unique_ptr<SoundBuffer> buffer;
    EXPECT_EQ(device.createSoundBuffer(wrongSize, buffer), kSoundInvalidParam);
    // A primary buffer is described without a format; the same flag alone is accepted in SetUp.
    SoundBufferDescription primaryWithFormat;
    primaryWithFormat.flags = kCapsPrimaryBuffer;
    primaryWithFormat.format = &stereo16;
    EXPECT_EQ(device.createSoundBuffer(primaryWithFormat, buffer), kSoundInvalidParam);
}

TEST_F(SoundDeviceTest, ANewBufferIsSilentFullVolumeCentredAndStopped) {
    const std::unique_ptr<SoundBuffer> buffer = makeBuffer(makePcmFormat(2, 44100, 16), 64);
    // The starting values differ from the expected ones, so a getter that wrote nothing would be
    // noticed.
    int32_t volume = -1;
    int32_t pan = -1;
    uint32_t status = 0xFF;
    ASSERT_EQ(buffer->getVolume(&volume), kSoundOk);
    ASSERT_EQ(buffer->getPan(&pan), kSoundOk);
    ASSERT_EQ(buffer->getStatus(&status), kSoundOk);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(pan, 0);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(cursorOf(*buffer), 0u);
    const std::vector<ManualSoundDevice::BufferState> states = device.getBuffers();
    // The primary buffer is not in this list, so index 0 is the first secondary buffer made.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].bytes, std::vector<uint8_t>(64, 0));
}

// Volume runs from -10000 to 0, and pan refuses 10001, so both sides of the volume range and the
// upper side of pan are tried one past their limit.
TEST_F(SoundDeviceTest, LevelsOutsideTheirRangesAreRefused) {
    const std::unique_ptr<SoundBuffer> buffer = makeBuffer(makePcmFormat(2, 44100, 16), 64);
    EXPECT_EQ(buffer->setVolume(1), kSoundInvalidParam);
    EXPECT_EQ(buffer->setVolume(-10001), kSoundInvalidParam);
    EXPECT_EQ(buffer->setVolume(-10000), kSoundOk);
    EXPECT_EQ(buffer->setPan(10001), kSoundInvalidParam);
    EXPECT_EQ(buffer->setPan(-10000), kSoundOk);
    int32_t volume = 0;
    int32_t pan = 0;
    buffer->getVolume(&volume);
    buffer->getPan(&pan);
    EXPECT_EQ(volume, -10000);
    EXPECT_EQ(pan, -10000);
}

TEST_F(SoundDeviceTest, LockHandsOutCopiesThatReachTheBufferAtUnlockAndWrapsPastTheEnd) {
    const std::unique_ptr<SoundBuffer> buffer = makeBuffer(makePcmFormat(1, 8000, 8), 8);
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0;
    uint32_t secondBytes = 0;
    // Six bytes from offset 5 of 8 cover 5, 6 and 7, then wrap to 0, 1 and 2, giving two pieces of
    // three.
    ASSERT_EQ(buffer->lock(5, 6, &first, &firstBytes, &second, &secondBytes, 0), kSoundOk);
    EXPECT_EQ(firstBytes, 3u);
    EXPECT_EQ(secondBytes, 3u);
    std::memcpy(first, data, 3);
    std::memcpy(second, data + 3, 3);
    // Silence in 8-bit sound is 128, the middle of the unsigned range, not 0.
    EXPECT_EQ(device.getBuffers()[0].bytes, std::vector<uint8_t>(8, 128)) << "nothing reaches the buffer before unlock";
    void* again = nullptr;
    uint32_t againBytes = 0;
    // A buffer takes one lock at a time, even when the second range is a valid one.
    EXPECT_EQ(buffer->lock(0, 2, &again, &againBytes, nullptr, nullptr, 0), kSoundInvalidCall);
    ASSERT_EQ(buffer->unlock(first, firstBytes, second, secondBytes), kSoundOk);
    // The first piece, 1 2 3, ends the buffer and the second, 4 5 6, starts it; offsets 3 and 4
    // were outside the lock.
    EXPECT_EQ(device.getBuffers()[0].bytes, (std::vector<uint8_t>{4, 5, 6, 128, 128, 1, 2, 3}));

    // Offset 8 is already one past the last byte, and 9 bytes are more than the buffer holds.
    EXPECT_EQ(buffer->lock(8, 1, &first, &firstBytes, nullptr, nullptr, 0), kSoundInvalidParam);
    EXPECT_EQ(buffer->lock(0, 9, &first, &firstBytes, nullptr, nullptr, 0), kSoundInvalidParam);
    // With this flag the offset 3 and length 1 are ignored and all 8 bytes come back in one piece.
    ASSERT_EQ(buffer->lock(3, 1, &first, &firstBytes, nullptr, nullptr, kLockEntireBuffer), kSoundOk);
    EXPECT_EQ(firstBytes, 8u);
    EXPECT_EQ(buffer->unlock(first, firstBytes, nullptr, 0), kSoundOk);
}

TEST_F(SoundDeviceTest, ALockWhileNothingPlaysHandsOutTheBytesAndTheMixerWaitsForTheUnlock) {
    const std::unique_ptr<SoundBuffer> playing = makeFilled({1, 1, 2, 2, 3, 3, 4, 4});
    ASSERT_EQ(playing->play(0, 0, kPlayLooping), kSoundOk);
    void* first = nullptr;
    uint32_t firstBytes = 0;
    ASSERT_EQ(playing->lock(0, 4, &first, &firstBytes, nullptr, nullptr, 0), kSoundOk);
    // Changes the low byte of the first left sample, turning 1 into 9 and leaving the right sample
    // alone.
    static_cast<uint8_t*>(first)[0] = 9;
    EXPECT_EQ(device.getBuffers()[0].bytes[0], 1) << "a playing buffer hands out a copy";
    // The mixer still plays the old 1 while the changed copy is out; the 9 arrives with unlock.
    EXPECT_EQ(device.advance(1), (std::vector<int16_t>{1, 1}));
    ASSERT_EQ(playing->unlock(first, firstBytes, nullptr, 0), kSoundOk);
    EXPECT_EQ(device.getBuffers()[0].bytes[0], 9);
    ASSERT_EQ(playing->stop(), kSoundOk);

    // The duplicate shares its bytes with the original, so a lock on one must also hold back the
    // other.
    std::unique_ptr<SoundBuffer> duplicate;
    ASSERT_EQ(device.duplicateSoundBuffer(*playing, duplicate), kSoundOk);
    ASSERT_EQ(playing->lock(0, 4, &first, &firstBytes, nullptr, nullptr, 0), kSoundOk);
    static_cast<uint8_t*>(first)[0] = 7;
    EXPECT_EQ(device.getBuffers()[0].bytes[0], 7) << "a stopped buffer hands out its bytes";
    void* other = nullptr;
    uint32_t otherBytes = 0;
    EXPECT_EQ(duplicate->lock(0, 4, &other, &otherBytes, nullptr, nullptr, 0), kSoundInvalidCall);
    ASSERT_EQ(duplicate->play(0, 0, 0), kSoundOk);
    // The duplicate counts as started but gives silence during the lock. It does not skip ahead:
    // after the unlock its first frame is heard, with the new 7 on the left and the old 1 on the
    // right.
    EXPECT_EQ(device.advance(1), (std::vector<int16_t>{0, 0})) << "nothing reads bytes that are handed out";
    ASSERT_EQ(playing->unlock(first, firstBytes, nullptr, 0), kSoundOk);
    EXPECT_EQ(device.advance(1), (std::vector<int16_t>{7, 1}));
}

TEST_F(SoundDeviceTest, DuplicatesShareTheBytesButKeepTheirOwnCursors) {
    const std::unique_ptr<SoundBuffer> original = makeFilled(std::vector<int16_t>(400, 1000));
    // Set before duplicating, because the duplicate takes over the volume the original has at that
    // moment.
    original->setVolume(-300);
    std::unique_ptr<SoundBuffer> duplicate;
    ASSERT_EQ(device.duplicateSoundBuffer(*original, duplicate), kSoundOk);
    int32_t volume = 0;
    duplicate->getVolume(&volume);
    EXPECT_EQ(volume, -300);

    // Written through the original only, then looked for in the duplicate's bytes.
    const int16_t marker[2] = {7, 7};
    write(*original, 0, marker, sizeof(marker));
    const std::vector<ManualSoundDevice::BufferState> states = device.getBuffers();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].storage, states[1].storage);
    EXPECT_EQ(states[1].bytes[0], 7);

    ASSERT_EQ(original->play(0, 0, 0), kSoundOk);
    device.advance(50);
    // Fifty frames of 4 bytes move the original to 200, while the duplicate, never started, stays
    // at 0.
    EXPECT_EQ(cursorOf(*original), 200u);
    EXPECT_EQ(cursorOf(*duplicate), 0u);

    std::unique_ptr<SoundBuffer> ofPrimary;
    EXPECT_EQ(device.duplicateSoundBuffer(*primary, ofPrimary), kSoundInvalidCall);
}

TEST_F(SoundDeviceTest, NothingIsHeardBeforeThePrimaryBufferStarts) {
    // Undoes the start made in SetUp, so that the buffer below plays with no primary buffer.
    primary.reset();
    // From a zero crossing: the buffer starts at its full level.
    std::vector<int16_t> samples(200, 500);
    samples[0] = samples[1] = 0;
    const std::unique_ptr<SoundBuffer> buffer = makeFilled(samples);
    ASSERT_EQ(buffer->play(0, 0, kPlayLooping), kSoundOk);
    EXPECT_EQ(device.advance(10), std::vector<int16_t>(20, 0));
    // The buffer waits rather than running on unheard, which is why its very first frame appears
    // once the primary buffer starts.
    EXPECT_EQ(cursorOf(*buffer), 0u);
    SoundBufferDescription description;
    description.flags = kCapsPrimaryBuffer;
    ASSERT_EQ(device.createSoundBuffer(description, primary), kSoundOk);
    EXPECT_EQ(primary->play(0, 0, 0), kSoundInvalidParam) << "the primary buffer only plays looping";
    ASSERT_EQ(primary->play(0, 0, kPlayLooping), kSoundOk);
    std::vector<int16_t> expected(20, 500);
    expected[0] = expected[1] = 0;
    EXPECT_EQ(device.advance(10), expected);
    // Only the ten audible frames count: 10 x 4 = 40 bytes.
    EXPECT_EQ(cursorOf(*buffer), 40u);
}

TEST_F(SoundDeviceTest, ABufferAtTheOutputRateAndFullVolumeIsCopiedExactly) {
    // The two 16-bit extremes are included, so any scaling or rounding on the way to the output
    // would show.
    const std::vector<int16_t> samples = {100, -100, 2000, -2000, 32767, -32768, 0, 5};
    const std::unique_ptr<SoundBuffer> buffer = makeFilled(samples);
    ASSERT_EQ(buffer->play(0, 0, 0), kSoundOk);
    std::vector<int16_t> expected = samples;
    // Four frames are played and six are asked for, so the last two must be silence.
    expected.resize(12, 0);
    EXPECT_EQ(device.advance(6), expected);
}

TEST_F(SoundDeviceTest, EightBitMonoGoesToBothSides) {
    const std::vector<uint8_t> bytes = {128, 192, 64, 255};
    const std::unique_ptr<SoundBuffer> buffer = makeBuffer(makePcmFormat(1, 44100, 8), 4);
    write(*buffer, 0, bytes.data(), 4);
    ASSERT_EQ(buffer->play(0, 0, 0), kSoundOk);
    // Each byte becomes (value - 128) x 256: 192 gives 64 x 256 = 16384, 64 gives -16384 and 255
    // gives 127 x 256 = 32512.
    EXPECT_EQ(device.advance(4), (std::vector<int16_t>{0, 0, 16384, 16384, -16384, -16384, 32512, 32512}));
}

TEST_F(SoundDeviceTest, AnotherRateIsResampledLinearly) {
    // 22050 Hz mono: every source frame covers two output frames, the second halfway to the next.
    const std::vector<int16_t> samples = {0, 1000, 3000, 3000};
    const std::unique_ptr<SoundBuffer> buffer = makeFilled(samples, makePcmFormat(1, 22050, 16));
    ASSERT_EQ(buffer->play(0, 0, 0), kSoundOk);
    const std::vector<int16_t> output = device.advance(10);
    // Even positions hold the left side. Halfway between 0 and 1000 lies 500, and between 1000 and
    // 3000 lies 2000.
    const std::vector<int16_t> left = {output[0], output[2], output[4], output[6], output[8], output[10]};
    EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 2000, 3000, 3000}));
    EXPECT_EQ(output[1], output[0]);
    // Four source frames fill eight output frames, 0 to 7, so position 16, the left side of frame
    // 8, is the first past the end.
    EXPECT_EQ(output[16], 0) << "the buffer stopped at its end";
}

// A level of v hundredths scales samples by 10 to the power v / 2000, so -600 turns 10000 into
// 5012 and -2000 turns it into 1000. A positive pan lowers the left side and a negative one the
// right, on top of the volume: -600 with -2000 makes -2600 on the right, which gives 501.
TEST_F(SoundDeviceTest, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        int32_t volume;
        int32_t pan;
        double left;
        double right;
    } const cases[] = {
            {0, 0, 10000, 10000},  {-600, 0, 5012, 5012},  {-2000, 0, 1000, 1000}, {-10000, 0, 0, 0},
            {0, 600, 5012, 10000}, {0, -600, 10000, 5012}, {0, 10000, 0, 10000},   {-600, -2000, 5012, 501},
    };
    for (const Case& c : cases) {
        // A frame of silence first, so that the buffer starts at its level.
        const std::unique_ptr<SoundBuffer> buffer = makeFilled({0, 0, 10000, 10000, 10000, 10000});
        ASSERT_EQ(buffer->setVolume(c.volume), kSoundOk);
        ASSERT_EQ(buffer->setPan(c.pan), kSoundOk);
        ASSERT_EQ(buffer->play(0, 0, 0), kSoundOk);
        const std::vector<int16_t> output = device.advance(2);
        // Positions 2 and 3 are the second frame, after the silent one; the tolerance of 1 leaves
        // room for rounding.
        EXPECT_NEAR(output[2], c.left, 1.0) << c.volume << " " << c.pan;
        EXPECT_NEAR(output[3], c.right, 1.0) << c.volume << " " << c.pan;
    }
}

TEST_F(SoundDeviceTest, BuffersAddUpAndTheSumIsClipped) {
    const std::unique_ptr<SoundBuffer> a = makeFilled({0, 0, 20000, -20000, 100, 200});
    const std::unique_ptr<SoundBuffer> b = makeFilled({0, 0, 20000, -20000, -50, 300});
    ASSERT_EQ(a->play(0, 0, 0), kSoundOk);
    ASSERT_EQ(b->play(0, 0, 0), kSoundOk);
    // The sums 40000 and -40000 stop at the 16-bit limits instead of wrapping round, while 100 -
    // 50 and 200 + 300 pass unchanged.
    EXPECT_EQ(device.advance(3), (std::vector<int16_t>{0, 0, 32767, -32768, 50, 500}));
}

TEST_F(SoundDeviceTest, ALoopingBufferWrapsAndAnotherStopsAndRewindsAtItsEnd) {
    const std::unique_ptr<SoundBuffer> looping = makeFilled({1, 1, 2, 2, 3, 3});
    ASSERT_EQ(looping->play(0, 0, kPlayLooping), kSoundOk);
    EXPECT_EQ(device.advance(5), (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2}));
    // Five frames in a loop of three end two frames in, at byte 8.
    EXPECT_EQ(cursorOf(*looping), 8u);
    uint32_t status = 0;
    looping->getStatus(&status);
    EXPECT_EQ(status, kStatusPlaying | kStatusLooping);
    ASSERT_EQ(looping->stop(), kSoundOk);
    EXPECT_EQ(cursorOf(*looping), 8u) << "stopping keeps the cursor";

    const std::unique_ptr<SoundBuffer> once = makeFilled({1, 1, 2, 2, 3, 3});
    // Byte 4 is the second frame, so two frames are left before the silence.
    ASSERT_EQ(once->setCurrentPosition(4), kSoundOk);
    ASSERT_EQ(once->play(0, 0, 0), kSoundOk);
    EXPECT_EQ(device.advance(3), (std::vector<int16_t>{2, 2, 3, 3, 0, 0}));
    once->getStatus(&status);
    EXPECT_EQ(status, 0u);
    // Reaching the end rewinds the cursor, unlike stop, which left the looping buffer at 8.
    EXPECT_EQ(cursorOf(*once), 0u);

    ASSERT_EQ(once->setCurrentPosition(1000), kSoundOk);
    // The buffer has 12 bytes, so its last frame starts at 8.
    EXPECT_EQ(cursorOf(*once), 8u) << "a position past the end goes to the last frame";
}

// Output collected across several advances, so that steps between them count too.
class Take {
public:
    explicit Take(ManualSoundDevice& device) : device(device) {}

    // Asks the device for more output and appends it, so a step at the seam between two calls is
    // measured like any other.
    void advance(uint32_t frames) {
        const std::vector<int16_t> more = device.advance(frames);
        output.insert(output.end(), more.begin(), more.end());
    }
    // Output frames so far.
    size_t frames() const { return output.size() / 2; }
    // The largest change between neighbouring samples of one side, from silence on.
    int32_t largestStep() const {
        int32_t largest = 0;
        for (size_t i = 0; i < output.size(); ++i) {
            // Samples alternate left and right, so the same side's previous sample is two back.
            // The first frame is compared with 0, which makes an abrupt loud start count as a
            // step.
            const int32_t before = i >= 2 ? output[i - 2] : 0;
            largest = std::max(largest, std::abs(output[i] - before));
        }
        return largest;
    }
    // The start is limited to the collected output, and an empty range counts as silent. A take
    // therefore has to run well past the frame asked about for the answer to mean anything.
    bool silentFrom(size_t frame) const {
        return std::all_of(output.begin() + static_cast<std::ptrdiff_t>(std::min(2 * frame, output.size())),
                           output.end(), [](int16_t level) { return level == 0; });
    }

private:
    ManualSoundDevice& device;
    std::vector<int16_t> output;
};

// Starting, stopping, pausing, resuming or moving a playing buffer away from a zero crossing puts
// no step into the output larger than its waveform's own: its level ramps over about 5 ms. A
// stop keeps its timing: the buffer is silent within the 5 ms and its cursor stays where the stop
// found it.
TEST_F(SoundDeviceTest, BuffersRampInsteadOfSteppingWhenTheyStartOrStopAwayFromAZeroCrossing) {
    // 44100 / 200 is cut down to 220, and the added 1 rounds the 5 ms up to 221 frames.
    constexpr uint32_t kFiveMs = 44100 / 200 + 1;
    // Where in a buffer of a 441 Hz sine its peaks and troughs are, in bytes.
    struct Shape {
        uint32_t peak;
        uint32_t trough;
        // Output frames that play the buffer from its start to a peak, ten periods in.
        uint32_t toPeak;
    };
    // Starts at the buffer's zero crossing, so no ramp is involved yet, and leaves it playing at a
    // peak, where a sudden cut would be most audible.
    const auto playToPeak = [](std::unique_ptr<SoundBuffer>& buffer, Take& take, const Shape& shape) {
        ASSERT_EQ(buffer->play(0, 0, kPlayLooping), kSoundOk);
        take.advance(shape.toPeak);
    };
    // The flag tells whether the action ends in silence; only then is stoppedAt filled in and the
    // fade-out checked.
    struct Action {
        const char* name;
        bool stopsForGood;
        // Plays the buffer, made and at full volume, into the take; records where a stop came.
        std::function<void(std::unique_ptr<SoundBuffer>&, Take&, const Shape&, size_t& stoppedAt)> run;
    };
    const Action actions[] = {
            {"start at a peak", false,
             [](std::unique_ptr<SoundBuffer>& buffer, Take& take, const Shape& shape, size_t&) {
                 // Moved before play, so the first sample to be heard is the peak itself.
                 ASSERT_EQ(buffer->setCurrentPosition(shape.peak), kSoundOk);
                 ASSERT_EQ(buffer->play(0, 0, kPlayLooping), kSoundOk);
                 take.advance(2000);
             }},
            {"stop at a peak", true,
             [&](std::unique_ptr<SoundBuffer>& buffer, Take& take, const Shape& shape, size_t& stoppedAt) {
                 playToPeak(buffer, take, shape);
                 const uint32_t cursor = cursorOf(*buffer);
                 ASSERT_EQ(buffer->stop(), kSoundOk);
                 // Noted before any more output is taken, so the fade is timed from the stop
                 // itself.
                 stoppedAt = take.frames();
                 uint32_t status = 1;
                 buffer->getStatus(&status);
                 EXPECT_EQ(status, 0u) << "stopped at once";
                 take.advance(2000);
                 // The fade still needs samples after the stop, yet producing them must not move
                 // the cursor that callers save for a later resume.
                 EXPECT_EQ(cursorOf(*buffer), cursor) << "the cursor stays where the stop found it";
             }},
            {"pause and resume at a peak", false,
             [&](std::unique_ptr<SoundBuffer>& buffer, Take& take, const Shape& shape, size_t&) {
                 playToPeak(buffer, take, shape);
                 const uint32_t saved = cursorOf(*buffer);
                 ASSERT_EQ(buffer->stop(), kSoundOk);
                 // A pause of 1000 frames outlasts the 221-frame fade, so the resume begins from
                 // silence.
                 take.advance(1000);
                 ASSERT_EQ(buffer->setCurrentPosition(saved), kSoundOk);
                 ASSERT_EQ(buffer->play(0, 0, kPlayLooping), kSoundOk);
                 take.advance(2000);
             }},
            {"a jump from a peak to a trough", false,
             [&](std::unique_ptr<SoundBuffer>& buffer, Take& take, const Shape& shape, size_t&) {
                 playToPeak(buffer, take, shape);
                 // The buffer keeps playing through the jump, which without smoothing would step
                 // by twice the amplitude.
                 ASSERT_EQ(buffer->setCurrentPosition(shape.trough), kSoundOk);
                 take.advance(2000);
             }},
            {"released while playing at a peak", true,
             [&](std::unique_ptr<SoundBuffer>& buffer, Take& take, const Shape& shape, size_t& stoppedAt) {
                 playToPeak(buffer, take, shape);
                 // The owner's buffer is gone at this point, so the device itself has to play out
                 // the fade.
                 buffer.reset();
                 stoppedAt = take.frames();
                 take.advance(2000);
             }},
    };
    // One second of each: it loops without a seam.
    for (const int channels : {2, 1}) {
        // The mono pass at half the output rate puts resampled sound through the same checks.
        const uint32_t rate = channels == 2 ? 44100 : 22050;
        const uint32_t period = rate / 441;
        const uint32_t blockAlign = 2 * static_cast<uint32_t>(channels);
        // At 44100 Hz a period is 100 frames, so the peak is at 25 x 4 = 100 bytes, the trough at
        // 75 x 4 = 300, and toPeak is 1025. At 22050 Hz a period is 50 frames; whole-number
        // division gives 12 x 2 = 24, 37 x 2 = 74 and 512 x 2 = 1024 output frames.
        const Shape shape{period / 4 * blockAlign, 3 * period / 4 * blockAlign,
                          (10 * period + period / 4) * 44100 / rate};
        const std::vector<int16_t> samples = fixtures::sineSamples(rate, channels, static_cast<int>(rate), 441.0);
        const SoundFormat format = makePcmFormat(static_cast<uint32_t>(channels), rate, 16);

        // The waveform's own steps: played from a zero crossing, through its loop.
        Take whole(device);
        std::unique_ptr<SoundBuffer> buffer = makeFilled(samples, format);
        ASSERT_EQ(buffer->play(0, 0, kPlayLooping), kSoundOk);
        // Runs 2000 frames past the one-second buffer, so the loop seam is measured as well.
        whole.advance(44100 + 2000);
        const int32_t ownStep = whole.largestStep();
        // Bounds the yardstick: too small a step would suggest a nearly silent waveform, and too
        // large a one would let a real jump pass under the limit.
        ASSERT_GT(ownStep, 500);
        ASSERT_LT(ownStep, 1500);

        for (const Action& action : actions) {
            const std::string name = std::string(action.name) + " at " + std::to_string(rate) + " Hz";
            // What the buffer before played has faded out.
            buffer.reset();
            // Taken from the device directly, so the tail of the previous buffer does not enter
            // the new take.
            device.advance(kFiveMs);
            buffer = makeFilled(samples, format);
            Take take(device);
            size_t stoppedAt = 0;
            action.run(buffer, take, shape, stoppedAt);
            // A ramp changes the level on top of the sine's own slope, hence the extra quarter. A
            // cut at a peak would be about 16 times the sine's largest step, since that step is
            // roughly 2 pi / 100 of the amplitude.
            EXPECT_LE(take.largestStep(), ownStep * 5 / 4) << name;
            if (action.stopsForGood) {
                // The two checks work as a pair: the first fails if the fade runs too long, the
                // second if the sound is cut off at once.
                EXPECT_TRUE(take.silentFrom(stoppedAt + kFiveMs)) << name;
                EXPECT_FALSE(take.silentFrom(stoppedAt)) << name << ": it fades out";
            }
        }
    }
}

// A start at a zero crossing is not ramped: what plays is the buffer itself from its first frame.
TEST_F(SoundDeviceTest, ABufferStartingAtAZeroCrossingPlaysAtItsLevelFromItsFirstFrame) {
    // At 441 Hz a period is 100 frames, so these 400 frames are four whole periods beginning at 0.
    const std::vector<int16_t> samples = fixtures::sineSamples(400, 2, 44100, 441.0);
    const std::unique_ptr<SoundBuffer> buffer = makeFilled(samples);
    ASSERT_EQ(buffer->play(0, 0, 0), kSoundOk);
    EXPECT_EQ(device.advance(400), samples);
}

TEST_F(SoundDeviceTest, LostBuffersStopAndRefusePlayAndLockUntilReplaced) {
    const std::unique_ptr<SoundBuffer> buffer = makeFilled(std::vector<int16_t>(40, 9));
    ASSERT_EQ(buffer->play(0, 0, kPlayLooping), kSoundOk);
    device.loseBuffers();
    uint32_t status = 0;
    buffer->getStatus(&status);
    // The lost flag stands alone: the playing and looping flags are gone.
    EXPECT_EQ(status, kStatusBufferLost);
    EXPECT_EQ(buffer->play(0, 0, 0), kSoundBufferLost);
    void* first = nullptr;
    uint32_t firstBytes = 0;
    EXPECT_EQ(buffer->lock(0, 4, &first, &firstBytes, nullptr, nullptr, 0), kSoundBufferLost);
    // The loss affects the buffers that existed at the time, not the device, so a new buffer plays
    // normally.
    const std::unique_ptr<SoundBuffer> fresh = makeFilled(std::vector<int16_t>(40, 9));
    EXPECT_EQ(fresh->play(0, 0, 0), kSoundOk);
}

TEST_F(SoundDeviceTest, CooperativeLevelMustBeKnown) {
    // A null window is accepted; it is the level that is checked, with 0 and 5 both refused.
    EXPECT_EQ(device.setCooperativeLevel(nullptr, kCooperativePriority), kSoundOk);
    EXPECT_EQ(device.getCooperativeLevel(), kCooperativePriority);
    EXPECT_EQ(device.setCooperativeLevel(nullptr, 0), kSoundInvalidParam);
    EXPECT_EQ(device.setCooperativeLevel(nullptr, 5), kSoundInvalidParam);
}

}  // namespace

}  // namespace sound_device_test

/*
 * Plays a sample and a custom stream through SDL, where time runs by itself, so results are
 * awaited with waitFor instead of by advancing a device. The sample has to end unaided. The stream
 * draws on the silence callback, whose call count shows that refills keep coming.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "fixtures/SoundFixtures.h"
#include "support/SoundTestBase.h"

namespace {

// The game's own device, over SDL2 with the dummy driver that the tests run with: it consumes
// the output in real time, so a sample ends and a stream is refilled by the sound thread.
class KSoundSdlTest : public SoundTestBase {
protected:
    KSoundSdlTest() : SoundTestBase(SoundDeviceScope::Kind::sdl) {}

    // Looks every 10 ms for at most 10 seconds. The last call to done decides, so a condition met
    // just at the deadline still counts.
    template <class Done>
    static bool waitFor(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
};

int32_t silence(void* user, uint8_t* destination, int32_t bytes) {
    // The count is atomic because the sound thread raises it while the test reads it.
    ++*static_cast<std::atomic<int32_t>*>(user);
    std::fill(destination, destination + bytes, uint8_t{0});
    return bytes;
}

TEST_F(KSoundSdlTest, SamplesAndStreamsPlayThroughTheDummyDriver) {
    const std::string path = write(
            "beep.wav",
            fixtures::waveFile(2, 44100, 16, fixtures::sampleBytes(fixtures::sineSamples(4410, 2, 44100, 880.0))));
    const auto sample = std::make_unique<KSound>();
    ASSERT_TRUE(KSound::hasDevice()) << "SDL_AUDIODRIVER=dummy gives a device";
    ASSERT_TRUE(sample->loadSample(path.c_str(), 100, false, 1));
    sample->playSample();
    EXPECT_TRUE(sample->isPlaying());
    EXPECT_TRUE(waitFor([&] { return !sample->isPlaying(); })) << "0.1 s of sound ends";

    // Declared before the stream so that it outlives it, as the callback writes to it.
    std::atomic<int32_t> fills{0};
    const auto stream = std::make_unique<KSound>();
    stream->setCustomStream(2, 16, 44100, nullptr, silence, &fills, 4096);
    stream->playStream(true);
    EXPECT_TRUE(stream->isPlaying());
    EXPECT_TRUE(waitFor([&] { return fills >= 6; })) << "the sound thread refills as the output plays";
    stream->stopStream();
    EXPECT_FALSE(stream->isPlaying());
}

}  // namespace

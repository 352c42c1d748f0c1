/*
 * Lets tests step a video by hand and see which pictures it showed. Graphics made through the
 * capturing makers keep a copy of each upload, the waiting helpers poll or read frames under a
 * real-time limit, and the index helpers turn the grey of an upload's first pixel back into a
 * frame number. Their assertions end only the helper itself; the calling test runs on unless it
 * checks for a fatal failure.
 */
#include "VideoTestBase.h"

#include <chrono>
#include <thread>

#include "fixtures/VideoFixtures.h"
#include "support/RecordingMakers.h"

namespace {

// Bounds the loops in real time, so a stalled decoder fails the test instead of hanging it.
constexpr auto kPatience = std::chrono::seconds(20);

KEngineRender::Makers capturingMakers() {
    KEngineRender::Makers makers = recordingRendererMakers();
    makers.graphic = [](int32_t) -> KGraphic* {
        return new CapturingGraphic();
    };
    return makers;
}

}  // namespace

bool CapturingGraphic::createFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool hiQuality,
                                        bool useAlpha, bool useSlices, const KTextureSlice* slices) {
    // The copy is taken before the base class is called, so an upload is recorded whatever that
    // call returns.
    uploads.push_back(Upload{std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height), width, height,
                             useAlpha});
    return RecordingGraphic::createFromPixels(pixels, width, height, hiQuality, useAlpha, useSlices, slices);
}

VideoTestBase::VideoTestBase(SoundDeviceScope::Kind kind) : SoundTestBase(kind), makers(capturingMakers()) {
    // The makers are a member and so already in place when this runs.
    KEngineRender::restoreRendererType(1);
}

CapturingGraphic& VideoTestBase::picture(const KVideo& video) {
    // The cast is unchecked: the video must already have a graphic, and one made by
    // capturingMakers.
    return *static_cast<CapturingGraphic*>(video.getGraphic());
}

void VideoTestBase::waitForQueue(KVideo& video, int32_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (video.getQueuedFrames() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(video.getQueuedFrames(), count);
}

void VideoTestBase::readUntilUploads(KVideo& video, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (picture(video).uploads.size() < count && !video.isEndReached() &&
           std::chrono::steady_clock::now() < deadline) {
        video.readFrame();
    }
    // The count must match exactly, so uploads beyond it fail as well as an early end.
    ASSERT_EQ(picture(video).uploads.size(), count);
}

void VideoTestBase::readUntilEnd(KVideo& video) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!video.isEndReached() && std::chrono::steady_clock::now() < deadline) {
        video.readFrame();
    }
    ASSERT_TRUE(video.isEndReached());
}

void VideoTestBase::moveClockTo(int32_t milliseconds) {
    ASSERT_GE(milliseconds, clockTime);
    // The clock takes a step, not a time: going from 40 to 100 advances it by 60.
    clock.advance(milliseconds - clockTime);
    clockTime = milliseconds;
}

std::vector<int32_t> VideoTestBase::shownIndices(const KVideo& video) {
    std::vector<int32_t> indices;
    for (const CapturingGraphic::Upload& upload : picture(video).uploads) {
        // In a grey pixel the colour bytes are equal, so the low byte is enough.
        indices.push_back(fixtures::indexOfGrey(static_cast<uint8_t>(upload.pixels.at(0))));
    }
    return indices;
}

int32_t VideoTestBase::lastShownIndex(const KVideo& video) {
    const std::vector<int32_t> indices = shownIndices(video);
    return indices.empty() ? -1 : indices.back();
}

std::string VideoTestBase::writeClip(const std::string& name, const demogen::TheoraSettings& settings, int32_t frames) {
    return write(name, fixtures::theoraFile(fixtures::indexedFrames(settings, frames), settings));
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demo/demogen/TheoraWriter.h"
#include "engine/core/video/KVideo.h"
#include "support/ManualClock.h"
#include "support/RecordingGraphic.h"
#include "support/RendererMakersScope.h"
#include "support/SoundTestBase.h"

// A picture that keeps a copy of every upload: a video reuses its pixel slots at once.
class CapturingGraphic final : public RecordingGraphic {
public:
    struct Upload {
        std::vector<uint32_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        bool useAlpha = false;
    };

    bool createFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool hiQuality, bool useAlpha,
                          bool useSlices, const KTextureSlice* slices) override;

    std::vector<Upload> uploads;
};

// Videos over the manual clock, the hand-driven sound device and capturing pictures.
class VideoTestBase : public SoundTestBase {
protected:
    explicit VideoTestBase(SoundDeviceScope::Kind kind = SoundDeviceScope::Kind::manual);

    static CapturingGraphic& picture(const KVideo& video);
    // Waits (real time, the manual clock standing) until the decoder has queued count pictures.
    static void waitForQueue(KVideo& video, int32_t count);
    // Calls readFrame until the picture has had count uploads, or the video has ended.
    static void readUntilUploads(KVideo& video, size_t count);
    // Calls readFrame until the video reports its end.
    static void readUntilEnd(KVideo& video);
    // Moves the manual clock forward to an engine time in milliseconds.
    void moveClockTo(int32_t milliseconds);
    // The frame index of every upload of an indexed clip, from its first pixel.
    static std::vector<int32_t> shownIndices(const KVideo& video);
    static int32_t lastShownIndex(const KVideo& video);

    std::string writeClip(const std::string& name, const demogen::TheoraSettings& settings, int32_t frames);

    ManualClock clock;
    int32_t clockTime = 0;
    RendererMakersScope makers;
};

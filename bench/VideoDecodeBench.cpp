// Decoding a 640 x 480 Ogg Theora clip of 60 frames: through KVideo (its decoder thread decoding
// and converting every frame to RGBA, readFrame handing each to a picture of the recording back
// end as the manual clock reaches it) against a plain libtheora loop (ogg_sync, th_decode_packetin
// and th_decode_ycbcr_out) at the same post-processing level. "frames_per_second" is each side's
// throughput; "matches" is 1 when KVideo showed every frame and its last picture equals the
// peer's last frame converted by video::convertFrame.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "BenchRatio.h"
#include "demo/demogen/TheoraWriter.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/video/KVideo.h"
#include "engine/core/video/VideoColourConversion.h"
#include "engine/render/KEngineRender.h"
#include "support/ManualClock.h"
#include "support/RecordingGraphic.h"
#include "support/RecordingMakers.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kFrames = 60;

// Moving diagonal bands with a drifting colour, so that every frame codes differently.
const std::vector<uint8_t>& clip() {
    static const std::vector<uint8_t> bytes = [] {
        demogen::TheoraSettings settings;
        settings.frameWidth = kWidth;
        settings.frameHeight = kHeight;
        settings.quality = 48;
        settings.keyframeInterval = 32;
        std::vector<demogen::TheoraFrame> frames;
        for (int32_t i = 0; i < kFrames; ++i) {
            demogen::TheoraFrame frame = demogen::solidFrame(settings, 16, 128, 128);
            for (int32_t y = 0; y < kHeight; ++y) {
                for (int32_t x = 0; x < kWidth; ++x) {
                    frame.y[y * kWidth + x] = static_cast<uint8_t>(16 + ((x + 2 * y + 8 * i) % 200));
                }
            }
            for (size_t c = 0; c < frame.cb.size(); ++c) {
                frame.cb[c] = static_cast<uint8_t>(64 + (c / 320 + 3 * i) % 128);
                frame.cr[c] = static_cast<uint8_t>(64 + (c % 320 + 5 * i) % 128);
            }
            frames.push_back(std::move(frame));
        }
        return demogen::encodeTheora(frames, settings);
    }();
    return bytes;
}

// The picture's last upload, copied: the video reuses its slots.
class LastUploadGraphic final : public RecordingGraphic {
public:
    bool createFromPixels(const uint32_t* pixels, int32_t width, int32_t height, bool hiQuality, bool useAlpha,
                          bool useSlices, const KTextureSlice* slices) override {
        ++uploads;
        last.assign(pixels, pixels + static_cast<size_t>(width) * height);
        return RecordingGraphic::createFromPixels(pixels, width, height, hiQuality, useAlpha, useSlices, slices);
    }
    int32_t uploads = 0;
    std::vector<uint32_t> last;
};

struct Setting {
    Setting() {
        folder = std::filesystem::temp_directory_path() / "vellmarsh-video-bench";
        std::filesystem::create_directories(folder);
        std::FILE* const out = std::fopen((folder / "clip.ogv").c_str(), "wb");
        std::fwrite(clip().data(), 1, clip().size(), out);
        std::fclose(out);
        KEngineSystem::setDataPath(folder.string());
        KEngineRender::Makers makers = recordingRendererMakers();
        makers.graphic = [](int32_t) -> KGraphic* {
            return new LastUploadGraphic();
        };
        KEngineRender::swapMakers(makers);
        KEngineRender::restoreRendererType(1);
    }
    std::string path() const { return (folder / "clip.ogv").string(); }
    std::filesystem::path folder;
};

Setting& setting() {
    static Setting* const made = new Setting();
    return *made;
}

std::vector<uint32_t> peerLastFrame;
int32_t peerFrames = 0;

// The plain loop: every packet of the stream through the decoder; the last frame is kept.
int32_t decodePlain(bool keepLast) {
    const std::vector<uint8_t>& bytes = clip();
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* const buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    th_dec_ctx* decoder = nullptr;
    ogg_stream_state stream;
    bool streamOpen = false;
    int32_t headers = 0;
    int32_t frames = 0;
    ogg_page page;
    ogg_packet packet;
    th_ycbcr_buffer planes;
    while (ogg_sync_pageout(&sync, &page) > 0) {
        if (!streamOpen) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamOpen = true;
        }
        ogg_stream_pagein(&stream, &page);
        while (ogg_stream_packetout(&stream, &packet) > 0) {
            if (headers < 3) {
                th_decode_headerin(&info, &comment, &setup, &packet);
                if (++headers == 3) {
                    decoder = th_decode_alloc(&info, setup);
                    int level = 0;
                    th_decode_ctl(decoder, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof(level));
                    th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
                }
                continue;
            }
            if (th_decode_packetin(decoder, &packet, nullptr) >= 0 && th_decode_ycbcr_out(decoder, planes) == 0) {
                ++frames;
                benchmark::DoNotOptimize(planes[0].data);
            }
        }
    }
    if (keepLast && decoder != nullptr) {
        video::VideoPicture picture;
        for (int32_t i = 0; i < 3; ++i) {
            picture.planes[i] = {planes[i].data, planes[i].stride, planes[i].width, planes[i].height};
        }
        picture.width = kWidth;
        picture.height = kHeight;
        peerLastFrame.assign(kWidth * kHeight, 0);
        video::convertFrame(picture, peerLastFrame.data(), 255);
    }
    th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (streamOpen) {
        ogg_stream_clear(&stream);
    }
    ogg_sync_clear(&sync);
    return frames;
}

void BM_KVideo(benchmark::State& state) {
    setting();
    peerFrames = decodePlain(true);
    ManualClock clock;
    int32_t now = 0;
    int32_t shown = 0;
    bool matches = true;
    for (auto _ : state) {
        // Each video's clock starts at its first reading: frame i is due 40 i ms after that.
        const int32_t start = now;
        KVideo video;
        if (!video.openVideo(setting().path().c_str(), true, nullptr, nullptr, false, false)) {
            state.SkipWithError("the clip did not open");
            return;
        }
        auto& picture = *static_cast<LastUploadGraphic*>(video.getGraphic());
        while (!video.isEndReached()) {
            const int32_t before = picture.uploads;
            while (picture.uploads == before && !video.isEndReached()) {
                video.readFrame();
            }
            // The next frame falls due 40 ms after this one. The clock gets there in two steps of
            // about 20 ms with a reading between, where no frame is due yet: the video takes a jump
            // longer than the part decoded so far (one frame, 40 ms, when the decoder lags) for a
            // long pause, and skips it.
            const int32_t next = start + 40 * picture.uploads + 1;
            clock.advance(next - 20 - now);
            video.readFrame();
            clock.advance(20);
            now = next;
        }
        shown = picture.uploads;
        matches = matches && shown == peerFrames && picture.last == peerLastFrame;
    }
    state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(shown) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["matches"] = matches ? 1 : 0;
}
BENCHMARK(BM_KVideo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainLibtheora(benchmark::State& state) {
    int32_t frames = 0;
    for (auto _ : state) {
        frames = decodePlain(false);
    }
    state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(frames) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["matches"] = frames == kFrames ? 1 : 0;
}
BENCHMARK(BM_PlainLibtheora)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

VELLMARSH_BENCH_MAIN({"BM_KVideo", "BM_PlainLibtheora", 1.0,
                      "libtheora decoding alone: does less work (no conversion, no thread)"})

// The game's own frames on the software device, beside SDL2's software renderer doing the same
// drawing, in one run. At its start the benchmark captures two frames of the demo game through the
// recording back end (bench/frames/GameFrameCapture.h): the town as a returning player's start
// shows it, and level 0 as a new player meets it, each some seconds after it showed itself. A
// frame is every call the application makes on the window, its pictures and its batches from its
// draw to its flip: the clear, the scene drawn into the framework's render target, the target
// copied onto the back buffer, the flip.
//
// - ours: the calls made again on pictures and batches of the Direct3D 9 back end, on a 1024 x 768
//   window of the software device that presents into memory (the memory screen copies each frame,
//   as the window's surface takes a copy in the game); its pictures loaded from the same bytes.
// - peer: the same calls through SDL2's software renderer (bench/frames/SdlFrameReplay.h says how
//   each call is made the same): SDL_CreateSoftwareRenderer on an XRGB8888 surface, the pictures
//   ARGB8888 textures decoded from the same bytes, the render target a target texture, the same
//   tints, blend modes, filtering and clip rectangles; its frame copied into a buffer of its own.
//
// Five runs of each, shuffled together; the ratios take their medians (of the CPU time, which
// the other work of a shared machine disturbs less). Aim: our frame at most the peer's.
//
// Agreement: before the runs each side draws each frame twice and the two frames shown are
// compared pixel by pixel ("mean_difference" per channel, "largest_difference", and
// "differing_share", the share of pixels with a channel more than 4 apart; "matches" is 1 when
// the mean is below 1 and that share below 1%). Where they may differ: SDL rounds its blending
// down where the device rounds to the nearest value (1 to 3 apart); SDL's software renderer puts a
// picture drawn at a fraction of a pixel at whole pixels without filtering it (level 0's face and
// speaker, linearly filtered at y + 0.81 and + 0.72), and draws a batch's triangles (its puffs
// at the top right) with nearest sampling where the device filters them linearly: those edges
// lie far apart, on about 0.2% of level 0's pixels. The line before the runs gives the figures
// and a hash of our frame, which stays the same while the device's pixels do.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "GameFrameCapture.h"
#include "OurFrameReplay.h"
#include "SdlFrameReplay.h"
#include "support/D3D9TestWindow.h"

namespace {

constexpr int32_t kTolerance = 4;

std::vector<CapturedFrame> frames;

// How far the two replays' shown frames are apart.
struct Agreement {
    double mean = -1;
    int32_t largest = -1;
    double share = 1;

    // Our frame's pixels hashed (FNV-1a), to see that a change of the device left them as they were.
    uint64_t oursHash = 0;

    bool matches() const { return mean >= 0 && mean < 1 && share < 0.01; }
};

uint64_t hashOf(const std::vector<uint32_t>& pixels) {
    uint64_t hash = 14695981039346656037ull;
    for (const uint32_t pixel : pixels) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((pixel >> shift) & 0xFFu)) * 1099511628211ull;
        }
    }
    return hash;
}
std::vector<Agreement> agreements;

Agreement compare(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& peer) {
    Agreement out;
    if (ours.size() != peer.size() || ours.empty()) {
        return out;
    }
    int32_t largest = 0;
    double total = 0;
    size_t differing = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        int32_t worst = 0;
        for (int32_t shift = 0; shift < 24; shift += 8) {
            const int32_t difference = std::abs(static_cast<int32_t>((ours[i] >> shift) & 0xFF) -
                                                static_cast<int32_t>((peer[i] >> shift) & 0xFF));
            worst = std::max(worst, difference);
            total += difference;
        }
        largest = std::max(largest, worst);
        differing += worst > kTolerance ? 1 : 0;
    }
    out.mean = total / (static_cast<double>(ours.size()) * 3);
    out.largest = largest;
    out.share = static_cast<double>(differing) / static_cast<double>(ours.size());
    return out;
}

D3D9TestWindow::Options windowOptions(const CapturedFrame& frame) {
    D3D9TestWindow::Options options;
    options.width = frame.width;
    options.height = frame.height;
    options.desktop = platform::DisplayMode{1280, 1024, 32, 60};
    return options;
}

// Draws the frame twice on both sides (the second time from what the first left, as in a run)
// and compares what they show.
Agreement agreementOf(const CapturedFrame& frame) {
    D3D9TestWindow window(windowOptions(frame));
    if (!window.isOpen()) {
        return {};
    }
    OurFrameReplay ours(frame, window.window());
    SdlFrameReplay peer(frame);
    for (int32_t i = 0; i < 2; ++i) {
        ours.frame();
        peer.frame();
    }
    Agreement agreement = compare(window.screen().lastFrame()->pixels, peer.shown());
    agreement.oursHash = hashOf(window.screen().lastFrame()->pixels);
    return agreement;
}

void report(benchmark::State& state, size_t index) {
    state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const Agreement& agreement = agreements[index];
    state.counters["mean_difference"] = agreement.mean;
    state.counters["largest_difference"] = agreement.largest;
    state.counters["differing_share"] = agreement.share;
    state.counters["matches"] = agreement.matches() ? 1 : 0;
}

void ours(benchmark::State& state, size_t index) {
    const CapturedFrame& frame = frames[index];
    D3D9TestWindow window(windowOptions(frame));
    if (!window.isOpen()) {
        state.SkipWithError("the Direct3D 9 window did not open");
        return;
    }
    OurFrameReplay replay(frame, window.window());
    for (auto _ : state) {
        replay.frame();
    }
    report(state, index);
}

void peer(benchmark::State& state, size_t index) {
    SdlFrameReplay replay(frames[index]);
    for (auto _ : state) {
        replay.frame();
    }
    report(state, index);
}

void oursTown(benchmark::State& state) {
    ours(state, 0);
}
void peerTown(benchmark::State& state) {
    peer(state, 0);
}
void oursLevelZero(benchmark::State& state) {
    ours(state, 1);
}
void peerLevelZero(benchmark::State& state) {
    peer(state, 1);
}

// Five runs each, shuffled with the other benchmarks' runs; the ratios take their medians, and the
// fastest and slowest runs show the range.
void measured(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    bench::withRange(run);
}

}  // namespace

BENCHMARK(oursTown)->Apply(measured);
BENCHMARK(peerTown)->Apply(measured);
BENCHMARK(oursLevelZero)->Apply(measured);
BENCHMARK(peerLevelZero)->Apply(measured);

int main(int argc, char** argv) {
    try {
        frames.push_back(gameframes::captureTown());
        frames.push_back(gameframes::captureLevelZero());
    } catch (const std::exception& error) {
        std::printf("GameFrameBench: the frames were not captured: %s\n", error.what());
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("GameFrameBench: SDL did not start; skipped\n");
        return 0;
    }
    try {
        for (const CapturedFrame& frame : frames) {
            agreements.push_back(agreementOf(frame));
            const Agreement& agreement = agreements.back();
            std::printf(
                    "%s: %zu calls, %zu pictures; frames agree %d (mean difference %.3f, largest %d, %.4f%% of "
                    "pixels more than %d apart); our frame's hash %016llx\n",
                    frame.name.c_str(), frame.calls.size(), frame.pictures.size(), agreement.matches() ? 1 : 0,
                    agreement.mean, agreement.largest, agreement.share * 100, kTolerance,
                    static_cast<unsigned long long>(agreement.oursHash));
        }
    } catch (const std::exception& error) {
        std::printf("GameFrameBench: a frame cannot be replayed: %s\n", error.what());
        SDL_Quit();
        return 1;
    }
    const int status = bench::runShuffledWithRatios(
            argc, argv,
            {{"oursTown/repeats:5", "peerTown/repeats:5", 1.0, "SDL2's software renderer"},
             {"oursLevelZero/repeats:5", "peerLevelZero/repeats:5", 1.0, "SDL2's software renderer"}});
    SDL_Quit();
    return status;
}

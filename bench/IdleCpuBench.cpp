// The CPU time of a still screen, per frame: the framework's main loop showing a full-screen
// 1024 x 768 picture on each back end (Direct3D 9, Direct3D 8, OpenGL), against a plain SDL2
// program that presents the same picture. Both do the same work at the same rate:
// - the rate is the game's own: its main loop paces frames by the display's refresh rate, 60 when
//   the display reports none (Xvfb reports none). Where nothing waits for the display, the loop
//   settles there once it has found that out, so our frames are counted from then on (or from
//   kLongestWarmUpSeconds, where a window paces its frames itself); the plain program presents
//   at that same rate, sleeping until each frame is due. "fps" shows the rate each run held;
// - for the Direct3D back ends (the software device), the plain program copies the picture, already
//   in the window surface's format, into its window surface (X11's shared memory, not a texture of
//   an OpenGL renderer that SDL would otherwise put behind it) and updates the window: one copy
//   and one present a frame. Ours draws the picture onto the framework's render target, that onto
//   the back buffer, and presents the back buffer into its window surface every frame as the game
//   does; the device finds that each of those already holds what the drawing or the present would
//   write (the picture has not changed) and writes no pixel, so a still frame costs ours the
//   present alone. A frame that changes costs ours those three copies;
// - for the OpenGL back end, it draws the picture as a texture through SDL's OpenGL renderer and
//   presents, as ours draws its picture and swaps.
// Beside the aim, ours is also set against the plain program that copied its picture once and
// only updates its window each frame: the least a still frame can cost through the window surface.
// Each run starts a process of its own per side, which reads its CPU time (all its threads, from
// the process's CPU clock) over the frames it showed. Each benchmark runs five times, the runs of all of them
// shuffled together; the time each reports is the CPU milliseconds per frame, and the ratio lines
// at the end set our median beside the plain program's against the aim of 1.2. "fps" is the rate
// a run showed frames at. Needs a display (run it under xvfb-run); without one it says so and
// skips.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "BenchProcessCpu.h"
#include "BenchRatio.h"
#include "engine/core/KEngineSystem.h"
#include "engine/core/KImageBufferHolder.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "engine/render/d3d9/KWindowD3D9.h"
#include "framework/app/LarkAppBase.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr double kWarmUpSeconds = 1.0;
constexpr double kLongestWarmUpSeconds = 3.0;
constexpr double kSeconds = 3.0;
constexpr double kGameRate = 60;
constexpr double kAim = 1.2;

const std::vector<uint32_t>& picture() {
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> words(static_cast<size_t>(kWidth * kHeight));
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                words[static_cast<size_t>(y * kWidth + x)] = 0xFF000000u | static_cast<uint32_t>(x & 255) |
                                                             static_cast<uint32_t>(y & 255) << 8 |
                                                             static_cast<uint32_t>((x + y) & 255) << 16;
            }
        }
        return words;
    }();
    return pixels;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What a side's process reports through its pipe.
struct Side {
    int64_t frames = 0;
    double cpu = 0;
    double wall = 0;

    double cpuPerFrame() const { return frames > 0 ? cpu / static_cast<double>(frames) : 0; }
    double rate() const { return wall > 0 ? static_cast<double>(frames) / wall : 0; }
};

// Counts the frames and the CPU time once the side has settled: from the first frame at least
// kWarmUpSeconds after its first, once its pacing has settled, or kLongestWarmUpSeconds after it.
class Meter {
public:
    void frame(bool settled) {
        const double now = wallSeconds();
        if (firstFrame < 0) {
            firstFrame = now;
        }
        const double since = now - firstFrame;
        if (frames == 0 && (since < kWarmUpSeconds || (!settled && since < kLongestWarmUpSeconds))) {
            return;
        }
        if (frames++ == 0) {
            cpuStart = bench::processCpuSeconds();
            wallStart = now;
        }
    }
    bool done() const { return frames > 0 && wallSeconds() - wallStart >= kSeconds; }
    Side result() const { return {frames - 1, bench::processCpuSeconds() - cpuStart, wallSeconds() - wallStart}; }

private:
    double firstFrame = -1;
    int64_t frames = 0;
    double cpuStart = 0;
    double wallStart = 0;
};

// The still screen through the framework: its main loop, pacing and waits as the game has them.
class StillScreen : public Lark::LarkAppBase {
public:
    void AfterInit() override {
        background.reset(KEngineRender::createGraphic());
        ready = background != nullptr &&
                background->createFromPixels(picture().data(), kWidth, kHeight, true, false, false, nullptr);
        if (!ready) {
            RequestShutdown();
        }
    }
    void Update() override {
        Lark::LarkAppBase::Update();
        if (meter.done()) {
            shown = showsPicture();
            RequestShutdown();
        }
    }
    // Whether the last frame put the picture in the back buffer, where the software device lets
    // it be read (the OpenGL window is taken at its word).
    bool showsPicture() {
        auto* const window = dynamic_cast<KWindowD3D9*>(GetWindow());
        if (window == nullptr) {
            return true;
        }
        KImageBufferHolder read;
        if (!window->getBackBufferAsImage(kWidth, kHeight, read.image)) {
            return false;
        }
        for (const int32_t at : {0, kWidth * kHeight / 2 + kWidth / 3, kWidth * kHeight - 1}) {
            if ((read.image.pixels[at] ^ picture()[static_cast<size_t>(at)]) & 0x00FFFFFFu) {
                return false;
            }
        }
        return true;
    }
    void Draw(Lark::Graphics* g) override {
        // The framework's own drawing first, as the game's is: it clears the frame, which the
        // picture then covers.
        Lark::LarkAppBase::Draw(g);
        background->drawOpaque(0, 0, kWidth, kHeight, 0, 0, false, false);
        // The loop settles at the display's rate once it has found that the display does not
        // pace its frames; a window that paces them itself keeps them there from the start.
        meter.frame(!IsVSyncEnabled());
    }
    void Shutdown() override { background.reset(); }
    // Windowed, as the plain program's window is: a full screen of 1024 x 768 on a larger desktop
    // is a display mode the Direct3D devices are refused (Xvfb has no other), and the framework
    // would then fall through to OpenGL.
    void ReadSettings() override {
        Lark::LarkAppBase::ReadSettings();
        isWindowed = true;
    }

    Meter meter;
    std::unique_ptr<KGraphic> background;
    bool ready = false;
    bool shown = false;
};

Side runOurs(const char* renderer) {
    setenv("VELLMARSH_RENDERER", renderer, 1);
    KEngineSystem::initialize();
    StillScreen screen;
    screen.SetSize(kWidth, kHeight);
    if (!screen.Init() || !screen.ready) {
        return {};
    }
    screen.RunMainLoop();
    if (!screen.shown) {
        std::fprintf(stderr, "IdleCpuBench: %s did not show the picture\n", renderer);
        return {};
    }
    return screen.meter.result();
}

// Sleeps until the next frame of a schedule at the game's rate is due; a frame that came late
// moves the schedule on instead of being caught up in a burst.
class Schedule {
public:
    Schedule() { clock_gettime(CLOCK_MONOTONIC, &next); }

    void waitForNextFrame() {
        const int64_t nanoseconds = next.tv_nsec + kPeriod;
        next.tv_sec += static_cast<time_t>(nanoseconds / 1'000'000'000);
        next.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec)) {
            next = now;
        }
    }

private:
    static constexpr int64_t kPeriod = static_cast<int64_t>(1e9 / kGameRate);
    timespec next{};
};

// The plain program through its window surface: the picture, converted once to the surface's
// format, is copied into it and the window updated, once per frame; or, where copyEachFrame is
// false, copied once and the window updated each frame (what a still frame's present alone costs).
Side runPeerWindowSurface(bool copyEachFrame) {
    // The window surface as X11 gives it (shared memory), not one that SDL backs with a texture of
    // an OpenGL renderer: the cheapest way SDL2 shows a frame without a graphics card.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return {};
    }
    SDL_Window* const window =
            SDL_CreateWindow("IdleCpuBench peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    SDL_Surface* const windowSurface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Surface* const source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture().data()), kWidth,
                                                                   kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* const shown = windowSurface != nullptr && source != nullptr
                                       ? SDL_ConvertSurface(source, windowSurface->format, 0)
                                       : nullptr;
    if (shown == nullptr) {
        return {};
    }
    SDL_SetSurfaceBlendMode(shown, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(shown, nullptr, SDL_GetWindowSurface(window), nullptr);
    Schedule schedule;
    Meter meter;
    while (!meter.done()) {
        SDL_PumpEvents();
        if (copyEachFrame) {
            SDL_BlitSurface(shown, nullptr, SDL_GetWindowSurface(window), nullptr);
        }
        SDL_UpdateWindowSurface(window);
        meter.frame(true);
        schedule.waitForNextFrame();
    }
    return meter.result();
}

// The plain program through SDL's OpenGL renderer: the picture as a texture, drawn and presented
// once per frame.
Side runPeerOpenGL() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return {};
    }
    SDL_Window* const window = SDL_CreateWindow("IdleCpuBench peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                                kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* const renderer =
            window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* const texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                                                         SDL_TEXTUREACCESS_STATIC, kWidth, kHeight)
                                                     : nullptr;
    if (texture == nullptr || SDL_UpdateTexture(texture, nullptr, picture().data(), kWidth * 4) != 0) {
        return {};
    }
    Schedule schedule;
    Meter meter;
    while (!meter.done()) {
        SDL_PumpEvents();
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        meter.frame(true);
        schedule.waitForNextFrame();
    }
    return meter.result();
}

// Runs a side in a child process (a fresh SDL, window and driver each) and reads its report.
template <typename Body>
Side inChild(Body&& body) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Side side = body();
        const ssize_t written = write(channel[1], &side, sizeof side);
        _exit(written == static_cast<ssize_t>(sizeof side) ? 0 : 1);
    }
    close(channel[1]);
    Side side;
    if (child < 0 || read(channel[0], &side, sizeof side) != static_cast<ssize_t>(sizeof side)) {
        side = {};
    }
    close(channel[0]);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return side;
}

// One side, run once per iteration; its time is the CPU time per frame.
template <typename Body>
void measure(benchmark::State& state, Body body) {
    // Each side's settings and per-user folder in a folder of its own.
    const std::filesystem::path home =
            std::filesystem::temp_directory_path() / ("idle-cpu-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    Side side;
    for (auto _ : state) {
        side = inChild(body);
        state.SetIterationTime(side.cpuPerFrame());
    }
    std::filesystem::remove_all(home);
    if (side.frames <= 0) {
        state.SkipWithError("the side did not run (no display?) or did not show the picture");
        return;
    }
    state.counters["fps"] = side.rate();
    state.counters["frames"] = static_cast<double>(side.frames);
}

void ours(benchmark::State& state, const char* renderer) {
    measure(state, [renderer] { return runOurs(renderer); });
}

void peerWindowSurface(benchmark::State& state) {
    measure(state, [] { return runPeerWindowSurface(true); });
}

void peerWindowSurfacePresentOnly(benchmark::State& state) {
    measure(state, [] { return runPeerWindowSurface(false); });
}

void peerOpenGL(benchmark::State& state) {
    measure(state, runPeerOpenGL);
}

// Five runs of one process each, reported in CPU milliseconds per frame: mean, median, spread and
// range.
void measured(benchmark::internal::Benchmark* run) {
    run->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);
    bench::withRange(run);
}

}  // namespace

BENCHMARK_CAPTURE(ours, Direct3D9, "d3d9")->Apply(measured);
BENCHMARK_CAPTURE(ours, Direct3D8, "d3d8")->Apply(measured);
BENCHMARK_CAPTURE(ours, OpenGL, "opengl")->Apply(measured);
BENCHMARK(peerWindowSurface)->Apply(measured);
BENCHMARK(peerWindowSurfacePresentOnly)->Apply(measured);
BENCHMARK(peerOpenGL)->Apply(measured);

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        std::printf("IdleCpuBench: no display here (run it under xvfb-run); skipped\n");
        return 0;
    }
    constexpr char kSurface[] = "peerWindowSurface/iterations:1/repeats:5/manual_time";
    constexpr char kOpenGL[] = "peerOpenGL/iterations:1/repeats:5/manual_time";
    constexpr char kPresentOnly[] = "peerWindowSurfacePresentOnly/iterations:1/repeats:5/manual_time";
    const std::string label = "CPU per frame at 60 frames a second, a plain SDL2 program ";
    return bench::runShuffledWithRatios(
            argc, argv,
            {{"ours/Direct3D9/iterations:1/repeats:5/manual_time", kSurface, kAim,
              label + "through its window surface"},
             {"ours/Direct3D8/iterations:1/repeats:5/manual_time", kSurface, kAim,
              label + "through its window surface"},
             {"ours/OpenGL/iterations:1/repeats:5/manual_time", kOpenGL, kAim, label + "through SDL's OpenGL renderer"},
             {"ours/Direct3D9/iterations:1/repeats:5/manual_time", kPresentOnly, 0,
              "does other work: " + label + "that copied its picture once and only updates its window"},
             {"ours/Direct3D8/iterations:1/repeats:5/manual_time", kPresentOnly, 0,
              "does other work: " + label + "that copied its picture once and only updates its window"}});
}

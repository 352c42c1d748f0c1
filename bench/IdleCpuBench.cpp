// The CPU time of an idle game screen, per frame: the framework's main loop showing a full-screen
// 1024 x 768 picture on each back end (Direct3D 9, Direct3D 8, OpenGL), against a plain SDL2
// program that does the same work, like with like. Both run at the same rate:
// - the rate is the game's own: its main loop paces frames by the display's refresh rate, 60 when
//   the display reports none (Xvfb reports none). Where nothing waits for the display, the loop
//   settles there once it has found that out, so our frames are counted from then on (or from
//   kLongestWarmUpSeconds, where a window paces its frames itself); the plain program presents
//   at that same rate, sleeping until each frame is due. "fps" shows the rate each run held;
// - the Direct3D back ends (the software device) show two screens. The still screen
//   (ours/Direct3D9, ours/Direct3D8): ours draws the same picture every frame onto the
//   framework's render target, that onto the back buffer, and presents the back buffer as the game
//   does; the device finds that each already holds what the drawing would write and writes no
//   pixel, and the back buffer lies in the window's surface, so a still frame copies no pixel and
//   only updates the window. Its plain program (peerWindowSurfacePresentOnly) copied its picture,
//   already in the window surface's format, into its window surface (X11's shared memory, not a
//   texture of an OpenGL renderer that SDL would otherwise put behind it) once, and only updates
//   its window each frame. The changing screen (ours/Direct3D9Changing, ours/Direct3D8Changing):
//   ours draws two pictures by turns, a different one each frame, onto the render target, lays
//   that onto the back buffer (which lies in the window's surface) and presents: two copies of a
//   picture a frame, of which the render target's is the framework's own pass, and an update of
//   the window. Its plain program (peerWindowSurfaceNewPicture) copies the same two pictures by
//   turns, each already in the surface's format, into its window surface and updates the window:
//   one copy and one update a frame;
// - for the OpenGL back end, ours draws its still picture onto the framework's render target,
//   that onto the window, and swaps; the plain program (peerOpenGL) draws the picture as a texture
//   through SDL's OpenGL renderer and presents: ours pays for the render target's pass beside it.
// Each run starts a process of its own per side, which reads its CPU time (all its threads, from
// the process's CPU clock) over the frames it showed. Each benchmark runs five times, the runs of all of them
// shuffled together; the time each reports is the CPU milliseconds per frame, and the ratio lines
// at the end set our median beside its plain program's against the aim of 1.2. "fps" is the rate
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

// A gradient over the whole screen, each colour's bits turned over where flip has them.
std::vector<uint32_t> makePicture(uint32_t flip) {
    std::vector<uint32_t> words(static_cast<size_t>(kWidth * kHeight));
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t color = static_cast<uint32_t>(x & 255) | static_cast<uint32_t>(y & 255) << 8 |
                                   static_cast<uint32_t>((x + y) & 255) << 16;
            words[static_cast<size_t>(y * kWidth + x)] = 0xFF000000u | (color ^ flip);
        }
    }
    return words;
}

// Picture 0, or picture 1, whose every colour is the opposite of picture 0's.
const std::vector<uint32_t>& picture(int32_t which) {
    static const std::vector<uint32_t> pictures[2] = {makePicture(0), makePicture(0x00FFFFFFu)};
    return pictures[which & 1];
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

// The idle screen through the framework: its main loop, pacing and waits as the game has them.
// Still, it draws picture 0 every frame; changing, pictures 0 and 1 by turns.
class IdleScreen : public Lark::LarkAppBase {
public:
    explicit IdleScreen(bool changing) : changing(changing) {}

    void AfterInit() override {
        for (int32_t which = 0; which < 2; ++which) {
            pictures[which].reset(KEngineRender::createGraphic());
            ready = pictures[which] != nullptr &&
                    pictures[which]->createFromPixels(picture(which).data(), kWidth, kHeight, true, false, false,
                                                      nullptr);
            if (!ready) {
                RequestShutdown();
                return;
            }
        }
    }
    void Update() override {
        Lark::LarkAppBase::Update();
        if (meter.done() && measured.frames == 0) {
            // Read before the check of the picture and the shutdown, which are no frame's work.
            measured = meter.result();
            shown = showsPicture();
            RequestShutdown();
        }
    }
    // Whether the last frame put its picture in the back buffer, where the software device lets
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
            if ((read.image.pixels[at] ^ picture(lastDrawn)[static_cast<size_t>(at)]) & 0x00FFFFFFu) {
                return false;
            }
        }
        return true;
    }
    void Draw(Lark::Graphics* g) override {
        // The framework's own drawing first, as the game's is: it clears the frame, which the
        // picture then covers.
        Lark::LarkAppBase::Draw(g);
        if (changing) {
            lastDrawn = 1 - lastDrawn;
        }
        pictures[lastDrawn]->drawOpaque(0, 0, kWidth, kHeight, 0, 0, false, false);
        // The loop settles at the display's rate once it has found that the display does not
        // pace its frames; a window that paces them itself keeps them there from the start.
        meter.frame(!IsVSyncEnabled());
    }
    void Shutdown() override {
        for (std::unique_ptr<KGraphic>& drawn : pictures) {
            drawn.reset();
        }
    }
    // Windowed, as the plain program's window is: a full screen of 1024 x 768 on a larger desktop
    // is a display mode the Direct3D devices are refused (Xvfb has no other), and the framework
    // would then fall through to OpenGL.
    void ReadSettings() override {
        Lark::LarkAppBase::ReadSettings();
        isWindowed = true;
    }

    const bool changing;
    Meter meter;
    Side measured;
    std::unique_ptr<KGraphic> pictures[2];
    int32_t lastDrawn = 0;
    bool ready = false;
    bool shown = false;
};

Side runOurs(const char* renderer, bool changing) {
    setenv("VELLMARSH_RENDERER", renderer, 1);
    KEngineSystem::initialize();
    IdleScreen screen(changing);
    screen.SetSize(kWidth, kHeight);
    if (!screen.Init() || !screen.ready) {
        return {};
    }
    screen.RunMainLoop();
    if (!screen.shown) {
        std::fprintf(stderr, "IdleCpuBench: %s did not show the picture\n", renderer);
        return {};
    }
    return screen.measured;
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

// The plain program through its window surface, with both pictures converted once to the
// surface's format: where newPictureEachFrame, it copies them by turns into the surface and
// updates the window, once per frame; else it copied picture 0 there once and updates the window
// each frame (what a still frame's present alone costs).
Side runPeerWindowSurface(bool newPictureEachFrame) {
    // The window surface as X11 gives it (shared memory), not one that SDL backs with a texture of
    // an OpenGL renderer: the cheapest way SDL2 shows a frame without a graphics card.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return {};
    }
    SDL_Window* const window =
            SDL_CreateWindow("IdleCpuBench peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    SDL_Surface* const windowSurface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (windowSurface == nullptr) {
        return {};
    }
    SDL_Surface* shown[2] = {};
    for (int32_t which = 0; which < 2; ++which) {
        SDL_Surface* const source =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture(which).data()), kWidth, kHeight, 32,
                                                   kWidth * 4, SDL_PIXELFORMAT_ABGR8888);
        shown[which] = source != nullptr ? SDL_ConvertSurface(source, windowSurface->format, 0) : nullptr;
        if (shown[which] == nullptr) {
            return {};
        }
        SDL_SetSurfaceBlendMode(shown[which], SDL_BLENDMODE_NONE);
    }
    SDL_BlitSurface(shown[0], nullptr, SDL_GetWindowSurface(window), nullptr);
    Schedule schedule;
    Meter meter;
    for (int64_t frame = 1; !meter.done(); ++frame) {
        SDL_PumpEvents();
        if (newPictureEachFrame) {
            SDL_BlitSurface(shown[frame & 1], nullptr, SDL_GetWindowSurface(window), nullptr);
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
    if (texture == nullptr || SDL_UpdateTexture(texture, nullptr, picture(0).data(), kWidth * 4) != 0) {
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

void ours(benchmark::State& state, const char* renderer, bool changing) {
    measure(state, [renderer, changing] { return runOurs(renderer, changing); });
}

void peerWindowSurfaceNewPicture(benchmark::State& state) {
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

BENCHMARK_CAPTURE(ours, Direct3D9, "d3d9", false)->Apply(measured);
BENCHMARK_CAPTURE(ours, Direct3D8, "d3d8", false)->Apply(measured);
BENCHMARK_CAPTURE(ours, OpenGL, "opengl", false)->Apply(measured);
BENCHMARK_CAPTURE(ours, Direct3D9Changing, "d3d9", true)->Apply(measured);
BENCHMARK_CAPTURE(ours, Direct3D8Changing, "d3d8", true)->Apply(measured);
BENCHMARK(peerWindowSurfacePresentOnly)->Apply(measured);
BENCHMARK(peerWindowSurfaceNewPicture)->Apply(measured);
BENCHMARK(peerOpenGL)->Apply(measured);

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        std::printf("IdleCpuBench: no display here (run it under xvfb-run); skipped\n");
        return 0;
    }
    const auto named = [](const std::string& benchmark) {
        return benchmark + "/iterations:1/repeats:5/manual_time";
    };
    const std::string label = "CPU per frame at 60 frames a second, a plain SDL2 program ";
    const std::string presentOnly = label +
                                    "that copied its picture into its window surface once and only updates "
                                    "its window (a still screen)";
    const std::string newPicture = label +
                                   "that copies one of two pictures by turns into its window surface and "
                                   "updates its window (a screen that changes every frame)";
    return bench::runShuffledWithRatios(
            argc, argv,
            {{named("ours/Direct3D9"), named("peerWindowSurfacePresentOnly"), kAim, presentOnly},
             {named("ours/Direct3D8"), named("peerWindowSurfacePresentOnly"), kAim, presentOnly},
             {named("ours/Direct3D9Changing"), named("peerWindowSurfaceNewPicture"), kAim, newPicture},
             {named("ours/Direct3D8Changing"), named("peerWindowSurfaceNewPicture"), kAim, newPicture},
             {named("ours/OpenGL"), named("peerOpenGL"), kAim,
              label + "drawing its picture through SDL's OpenGL renderer (a still screen)"}});
}

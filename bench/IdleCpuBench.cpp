// The CPU time of a still screen, per frame: the framework's main loop showing a full-screen
// 1024 x 768 picture on each back end (Direct3D 9, Direct3D 8, OpenGL), against a plain SDL2
// program that presents the same picture at the same rate (through its window surface, in X11's
// shared memory rather than through a texture of an OpenGL renderer that SDL would otherwise put
// behind it; through
// SDL's OpenGL renderer for the OpenGL back end). Each side runs for a few seconds in a process of
// its own, which reads its CPU time (all its threads, from getrusage) over the frames it showed.
// The aim is at most 1.2 times the plain program's CPU time per frame: "cpu_ratio", "aim" and
// "within_aim" print the comparison; "ours_fps" and "peer_fps" the rates. Needs a display (run
// it under xvfb-run); without one it says so and skips.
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "engine/core/KEngineSystem.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "framework/app/LarkAppBase.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr double kSeconds = 3.0;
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

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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

// Counts the frames and the CPU time from the first frame on.
class Meter {
public:
    void frame() {
        if (frames++ == 0) {
            cpuStart = cpuSeconds();
            wallStart = wallSeconds();
        }
    }
    bool done() const { return frames > 0 && wallSeconds() - wallStart >= kSeconds; }
    Side result() const { return {frames - 1, cpuSeconds() - cpuStart, wallSeconds() - wallStart}; }

private:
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
            RequestShutdown();
        }
    }
    void Draw(Lark::Graphics* g) override {
        background->drawOpaque(0, 0, kWidth, kHeight, 0, 0, false, false);
        Lark::LarkAppBase::Draw(g);
        meter.frame();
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
    return screen.meter.result();
}

// The plain program: the picture presented once per period, sleeping in between.
Side runPeer(bool openGL, double rate) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return {};
    }
    SDL_Window* const window = SDL_CreateWindow("IdleCpuBench peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                                kWidth, kHeight, openGL ? SDL_WINDOW_OPENGL : 0);
    SDL_Surface* const source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture().data()), kWidth,
                                                                   kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    if (window == nullptr || source == nullptr) {
        return {};
    }
    // Its window surface as X11 gives it (shared memory), not one that SDL backs with a texture of
    // an OpenGL renderer: the cheapest way SDL2 shows a frame without a graphics card.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (openGL) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        texture = renderer != nullptr ? SDL_CreateTextureFromSurface(renderer, source) : nullptr;
        if (texture == nullptr) {
            return {};
        }
    }
    const int64_t period = static_cast<int64_t>(1e9 / rate);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    Meter meter;
    while (!meter.done()) {
        SDL_PumpEvents();
        if (openGL) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        } else {
            SDL_BlitSurface(source, nullptr, SDL_GetWindowSurface(window), nullptr);
            SDL_UpdateWindowSurface(window);
        }
        meter.frame();
        const int64_t nanoseconds = next.tv_nsec + period;
        next.tv_sec += static_cast<time_t>(nanoseconds / 1'000'000'000);
        next.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        // A frame that came late moves the schedule on instead of being caught up in a burst.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec)) {
            next = now;
        }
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

void stillScreen(benchmark::State& state, const char* renderer, bool openGL) {
    // Each side's settings and per-user folder in a folder of its own.
    const std::filesystem::path home =
            std::filesystem::temp_directory_path() / ("idle-cpu-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    Side ours;
    Side peer;
    for (auto _ : state) {
        ours = inChild([renderer] { return runOurs(renderer); });
        peer = ours.frames > 0 ? inChild([openGL, &ours] { return runPeer(openGL, ours.rate()); }) : Side{};
        state.SetIterationTime(ours.wall);
    }
    std::filesystem::remove_all(home);
    if (ours.frames <= 0 || peer.frames <= 0) {
        state.SkipWithError("a side did not run (no display?)");
        return;
    }
    const double ratio = ours.cpuPerFrame() / peer.cpuPerFrame();
    state.counters["ours_cpu_ms_per_frame"] = ours.cpuPerFrame() * 1e3;
    state.counters["peer_cpu_ms_per_frame"] = peer.cpuPerFrame() * 1e3;
    state.counters["ours_fps"] = ours.rate();
    state.counters["peer_fps"] = peer.rate();
    state.counters["cpu_ratio"] = ratio;
    state.counters["aim"] = kAim;
    state.counters["within_aim"] = ratio <= kAim ? 1 : 0;
}

}  // namespace

BENCHMARK_CAPTURE(stillScreen, Direct3D9, "d3d9", false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(stillScreen, Direct3D8, "d3d8", false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(stillScreen, OpenGL, "opengl", true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        std::printf("IdleCpuBench: no display here (run it under xvfb-run); skipped\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

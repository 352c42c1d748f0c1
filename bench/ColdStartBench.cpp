// The game's cold start on a copy of the demo program folder, from the application's construction
// to its first board built (Init with the texts, rules, profiles, fonts, cursors and index caches;
// the particles loaded and pre-warmed; the technical profile; the first board), once with the five
// index caches present and once with them deleted before each start, so that Init walks the
// folders and writes them again. No library does the same job: the figure is printed against the
// aim of 0.5 s with the caches present ("within_aim" is 1 when the mean start meets it).
//
// Then the time from a process's start to its first frame presented, on the real back ends under
// a display (run under xvfb-run): this program starts itself again as the game (the entry
// function's steps on the same copy of the demo folder, the renderer chosen by VELLMARSH_RENDERER:
// auto, which on a machine whose OpenGL draws in software opens the software Direct3D 9 device;
// d3d9; opengl), windowed, and stops at its first present; the peer is a minimal SDL2 program started the
// same way, which opens a window of the same size and presents one picture through its window
// surface (X11's own, the cheapest way SDL2 has without a graphics card). Both are timed from
// just before the fork to the present returning; the aim is at most 2 times the peer's time. The
// OpenGL back end is also set beside a second peer that presents its picture through SDL's OpenGL
// renderer, which has to create an OpenGL context as that back end does: on a machine that draws
// OpenGL in software, that context alone costs more than the first peer's whole start. Each
// side also reports the time of the steps on its way (the "<step>_ms" counters), so that a run
// shows where the time to the first present goes, and its CPU time to that present
// ("cpu_first_present_ms"), which a busy machine stretches less than the wall time.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "BenchGameStart.h"
#include "BenchRatio.h"
#include "BenchSoftwareDevice.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CParticleDevice.h"
#include "game/town/CTownBoard.h"
#include "support/AppEnvironment.h"
#include "support/CallLog.h"
#include "support/FileRegistryScope.h"

namespace {

constexpr double kAimSeconds = 0.5;
constexpr int32_t kTownBoardKind = 3;
// The game's screen, which its particles are drawn over.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr const char* kCaches[] = {"images/atlases_info.xml", "sound_groups.xml", "images_groups.xml",
                                   "town_resources.xml", "all_animations.xml"};

// Everything the application touches, over a copy of the demo's program folder.
class DemoStart : public AppEnvironment {
public:
    DemoStart() {
        const std::filesystem::path demo = VELLMARSH_DEMO_GAME;
        for (const auto& entry : std::filesystem::directory_iterator(demo)) {
            if (entry.path().filename() != "vellmarsh") {
                std::filesystem::copy(entry.path(), program.path() / entry.path().filename(),
                                      std::filesystem::copy_options::recursive);
            }
        }
    }

    void DeleteCaches() const {
        for (const char* cache : kCaches) {
            std::filesystem::remove(program.path() / cache);
        }
    }

    // Seconds from the application's construction to its first board; false when it did not start.
    bool StartOnce(double& seconds, int32_t& boardKind) {
        static int32_t started = 0;
        const auto begin = std::chrono::steady_clock::now();
        Lark::CGameApp app;
        Lark::gGameApp = &app;
        app.SetTitle(Lark::WidenString(Lark::Format("ColdStartBench-%d-%d", getpid(), ++started)));
        bool ok = app.Init();
        Lark::CParticleDevice device{Lark::gScreenSize[0], Lark::gScreenSize[1], &app};
        if (ok) {
            app.SetUpParticles(device);
            if (app.GetActiveUser() == nullptr) {
                app.EnsureTechnicalUser();
            }
            app.LoadBoard(Lark::CGameApp::ChooseFirstBoard(app.IsNewPlayer(), Lark::gShowSplashes));
            ok = app.GetBoard() != nullptr;
            boardKind = ok ? app.GetBoard()->GetBoardType() : 0;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        app.Shutdown();
        Lark::gGameApp = nullptr;
        return ok;
    }
};

void Run(benchmark::State& state, bool withCaches) {
    DemoStart demo;
    double seconds = 0;
    int32_t boardKind = 0;
    // A first start writes the caches (and converts the animations) for the cached runs.
    if (!demo.StartOnce(seconds, boardKind)) {
        state.SkipWithError("the game did not start");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        if (!withCaches) {
            demo.DeleteCaches();
        }
        if (!demo.StartOnce(seconds, boardKind)) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["first_board_kind"] = boardKind;
    state.counters["aim_s"] = kAimSeconds;
    state.counters["within_aim"] = mean <= kAimSeconds ? 1 : 0;
}

void BM_ColdStartWithCaches(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_ColdStartWithCaches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ColdStartCachesDeleted(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_ColdStartCachesDeleted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The passes the town may take to show itself after the start.
constexpr int32_t kTownLoadingPasses = 20000;
// The main loop's update step: the fades and the splash pictures' holds are counted in updates.
constexpr double kUpdateSeconds = 0.01;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Seconds from the application's construction: to the town's first frame drawn and presented, and
// to its first frame past its loading screen (the fade from black, the preloading and the
// splashes); and the passes that took.
struct TownStart {
    double firstFrame = 0;
    // The process's CPU time to the first frame, its threads' together.
    double firstFrameCpu = 0;
    double shown = 0;
    int32_t passes = 0;
    int32_t boardKind = 0;
};

// A returning player's start: the application's construction, the entry function's steps (the
// profile chooses the town) and drawn passes of the main loop, back to back, until the town has
// drawn and presented its first frame past its loading screen. False when it did not get there.
bool StartToTown(TownStart& start) {
    bench::ForgetEarlierStarts();
    static int32_t started = 0;
    const std::string title = Lark::Format("ColdStartBench-town-%d-%d", getpid(), ++started);
    const double cpuBegin = processCpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    const auto since = [&begin] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    Lark::CParticleDevice device{kScreenWidth, kScreenHeight, nullptr};
    bool ok = false;
    {
        Lark::CGameApp app;
        app.SetTitle(Lark::WidenString(title));
        ok = bench::StartGame(app, device) && !app.IsNewPlayer();
        start.boardKind = app.GetBoard() != nullptr ? app.GetBoard()->GetBoardType() : 0;
        start.passes = 0;
        while (ok && start.passes < kTownLoadingPasses) {
            const bool loading = bench::IsBoardLoading(app.GetBoard());
            bench::MainLoopPass(app, true);
            ++start.passes;
            if (start.passes == 1) {
                start.firstFrame = since();
                start.firstFrameCpu = processCpuSeconds() - cpuBegin;
            }
            if (!loading) {
                break;
            }
        }
        start.shown = since();
        ok = ok && start.passes < kTownLoadingPasses;
        app.Shutdown();
        app.DeleteQueuedWidgets();
        Lark::gGameApp = nullptr;
    }
    bench::ForgetEarlierStarts();
    return ok && start.boardKind == kTownBoardKind;
}

// A first start that makes the returning player and opens the town once, writing the index caches
// and converting the animations as the player's first start did.
bool PrepareReturningPlayer() {
    bench::ForgetEarlierStarts();
    Lark::CParticleDevice device{kScreenWidth, kScreenHeight, nullptr};
    bool ok = false;
    {
        Lark::CGameApp app;
        app.SetTitle(Lark::WidenString(Lark::Format("ColdStartBench-first-%d", getpid())));
        ok = bench::StartGame(app, device) && bench::MakeReturningPlayer(app);
        if (ok) {
            app.LoadBoard(Lark::CTownBoard::kTownBoardPath);
            ok = bench::PassUntilShown(app, kTownLoadingPasses);
        }
        app.Shutdown();
        app.DeleteQueuedWidgets();
        Lark::gGameApp = nullptr;
    }
    bench::ForgetEarlierStarts();
    return ok;
}

// The returning player's cold start to the town's first frame with the caches present, on the
// recording back end (pictures hold no pixels) or on the software Direct3D 9 device (pictures are
// decoded and uploaded, every frame drawn and presented into memory). The time is the first
// frame's, against the aim; "cpu_first_frame_s" is the CPU time the process spent on it, which a
// busy machine does not stretch as it stretches the wall time. "shown_s" is the time to the first frame past the
// loading screen with the passes run back to back, "shown_updates" the updates that took: the fade from black, the
// preloading and the splash pictures' holds are counted in updates, so that the main loop, which runs an update per 10
// ms, shows the town no sooner than "paced_shown_s".
void ColdStartToTown(benchmark::State& state, bool softwareDevice) {
    const CallLogMute mute;
    DemoStart demo;
    std::optional<BenchSoftwareDevice> device;
    if (softwareDevice) {
        device.emplace(demo.platformWindows);
    }
    if (!PrepareReturningPlayer()) {
        state.SkipWithError("the returning player's town did not show");
        return;
    }
    TownStart totals;
    TownStart start;
    for (auto _ : state) {
        if (!StartToTown(start)) {
            state.SkipWithError("the returning player's start did not show the town");
            return;
        }
        state.SetIterationTime(start.firstFrame);
        totals.firstFrame += start.firstFrame;
        totals.firstFrameCpu += start.firstFrameCpu;
        totals.shown += start.shown;
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double firstFrame = totals.firstFrame / runs;
    state.counters["first_board_kind"] = start.boardKind;
    state.counters["first_frame_s"] = firstFrame;
    state.counters["aim_s"] = kAimSeconds;
    state.counters["within_aim"] = firstFrame <= kAimSeconds ? 1 : 0;
    state.counters["cpu_first_frame_s"] = totals.firstFrameCpu / runs;
    state.counters["shown_s"] = totals.shown / runs;
    state.counters["shown_updates"] = start.passes;
    state.counters["paced_shown_s"] = start.passes * kUpdateSeconds;
}

void BM_ColdStartToTown(benchmark::State& state) {
    ColdStartToTown(state, false);
}
BENCHMARK(BM_ColdStartToTown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ColdStartToTownSoftwareDevice(benchmark::State& state) {
    ColdStartToTown(state, true);
}
BENCHMARK(BM_ColdStartToTownSoftwareDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr double kFirstPresentAim = 2.0;
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr char kGameChild[] = "--first-present-game";
constexpr char kPeerChild[] = "--first-present-peer";
constexpr char kOpenGLPeerChild[] = "--first-present-opengl-peer";

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The seconds from the fork to each step a side passes, the last being its first present; a side
// sends them all at once, after that present.
class StepTimes {
public:
    explicit StepTimes(double startedAt) : startedAt(startedAt) {}

    void Mark() {
        if (count < kMaxSteps) {
            seconds[count++] = monotonicSeconds() - startedAt;
        }
    }

    // The steps, then the process's CPU seconds so far.
    void Send(int channel) const {
        double message[kMaxSteps + 1];
        std::copy_n(seconds, count, message);
        message[count] = processCpuSeconds();
        const ssize_t written = write(channel, message, sizeof(double) * (count + 1));
        static_cast<void>(written);
        close(channel);
    }

    static constexpr size_t kMaxSteps = 16;

private:
    double startedAt;
    double seconds[kMaxSteps] = {};
    size_t count = 0;
};

// The game as the entry function runs it, stopping after its first present. Its steps: entered
// main; read its settings; opened its window (the device, the managers); loaded its data (texts,
// profiles, fonts, cursors, indexes); set up the particles; made the first board; reached its
// first draw; drew it; presented it.
constexpr const char* kGameSteps[] = {"main",  "settings", "window", "data",   "particles",
                                      "board", "loop",     "draw",   "present"};
// The peers': entered main; started SDL's video; opened its window and its surface (or its OpenGL
// renderer); presented.
constexpr const char* kPeerSteps[] = {"main", "video", "window", "present"};

class FirstPresentGame final : public Lark::CGameApp {
public:
    FirstPresentGame(int channel, StepTimes& steps) : channel(channel), steps(steps) {}

    void Draw(Lark::Graphics* g) override {
        if (channel >= 0) {
            steps.Mark();
        }
        Lark::CGameApp::Draw(g);
        if (channel >= 0) {
            steps.Mark();
        }
    }

    void PresentFrame(int32_t* lastTime, double* timeAccumulator) override {
        Lark::CGameApp::PresentFrame(lastTime, timeAccumulator);
        if (channel >= 0) {
            steps.Mark();
            steps.Send(channel);
            channel = -1;
            RequestShutdown();
        }
    }

    // Windowed, as the peer's window is: Xvfb has one display mode, the desktop's, and the
    // Direct3D devices are refused a full screen of 1024 x 768 in it (the framework would then
    // go on to OpenGL).
    void ReadSettings() override {
        Lark::CGameApp::ReadSettings();
        isWindowed = true;
        steps.Mark();
    }

    void AfterInit() override {
        Lark::CGameApp::AfterInit();
        steps.Mark();
    }

private:
    int channel;
    StepTimes& steps;
};

int runGameChild(const char* folder, int channel, StepTimes& steps) {
    const FileRegistryScope files{std::string(folder)};
    auto app = std::make_unique<FirstPresentGame>(channel, steps);
    Lark::gGameApp = app.get();
    if (app->Init()) {
        steps.Mark();
        Lark::CParticleDevice device{Lark::gScreenSize[0], Lark::gScreenSize[1], app.get()};
        app->SetUpParticles(device);
        if (app->GetActiveUser() == nullptr) {
            app->EnsureTechnicalUser();
        }
        steps.Mark();
        app->LoadBoard(Lark::CGameApp::ChooseFirstBoard(app->IsNewPlayer(), Lark::gShowSplashes));
        steps.Mark();
        app->RunMainLoop();
    }
    app.reset();
    Lark::gGameApp = nullptr;
    return 0;
}

int runPeerChild(int channel, StepTimes& steps) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    steps.Mark();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* const window = SDL_CreateWindow("ColdStartBench peer", 0, 0, kWidth, kHeight, 0);
    SDL_Surface* const shown = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (shown == nullptr) {
        return 1;
    }
    steps.Mark();
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0x33, 0x66, 0x99));
    if (SDL_UpdateWindowSurface(window) != 0) {
        return 1;
    }
    steps.Mark();
    steps.Send(channel);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int runOpenGLPeerChild(int channel, StepTimes& steps) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    steps.Mark();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* const window = SDL_CreateWindow("ColdStartBench OpenGL peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_Renderer* const renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        return 1;
    }
    steps.Mark();
    SDL_SetRenderDrawColor(renderer, 0x33, 0x66, 0x99, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    steps.Mark();
    steps.Send(channel);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// SDL's connections to the children's display for as long as it lives, as a desktop's window
// manager keeps one: an X server whose last client leaves resets (Xvfb under xvfb-run does), and
// the side started next would wait for the reset, or find its connection dropped.
class HeldDisplay {
public:
    HeldDisplay() : held(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~HeldDisplay() {
        if (held) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    HeldDisplay(const HeldDisplay&) = delete;
    HeldDisplay& operator=(const HeldDisplay&) = delete;

private:
    bool held;
};

// Starts this program again as one side and returns the seconds from the fork to each of its
// steps (empty when it presented nothing), then the side's CPU seconds to its first present.
std::vector<double> startSide(const char* which, const std::string& folder) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    std::fflush(stdout);
    const double startedAt = monotonicSeconds();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::string fd = std::to_string(channel[1]);
        const std::string when = std::to_string(startedAt);
        execl("/proc/self/exe", "ColdStartBench", which, fd.c_str(), when.c_str(), folder.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    std::vector<double> steps(StepTimes::kMaxSteps + 1);
    size_t received = 0;
    while (child > 0 && received < sizeof(double) * steps.size()) {
        const ssize_t got = read(channel[0], reinterpret_cast<char*>(steps.data()) + received,
                                 sizeof(double) * steps.size() - received);
        if (got <= 0) {
            break;
        }
        received += static_cast<size_t>(got);
    }
    steps.resize(received / sizeof(double));
    close(channel[0]);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return steps;
}

// Times a side's starts; the counters give each step's mean milliseconds ("<step>_ms", from the
// step before, the first from the fork), so that a run shows where the time to the first present goes.
void firstPresent(benchmark::State& state, const char* which, const char* renderer,
                  const std::vector<std::string>& stepNames) {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const HeldDisplay held;
    DemoStart demo;
    const std::filesystem::path user = demo.user.path();
    setenv("XDG_DATA_HOME", user.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (renderer != nullptr) {
        setenv("VELLMARSH_RENDERER", renderer, 1);
    }
    // A first start writes the caches and converts the animations, as an installed game has them.
    if (renderer != nullptr && startSide(which, demo.program.path().string()).size() != stepNames.size() + 1) {
        state.SkipWithError("the game showed no frame");
        return;
    }
    double total = 0;
    double cpuTotal = 0;
    std::vector<double> stepTotals(stepNames.size());
    for (auto _ : state) {
        std::vector<double> steps = startSide(which, demo.program.path().string());
        if (steps.size() != stepNames.size() + 1) {
            state.SkipWithError("no frame was presented");
            return;
        }
        cpuTotal += steps.back();
        steps.pop_back();
        for (size_t step = 0; step < steps.size(); ++step) {
            stepTotals[step] += steps[step] - (step > 0 ? steps[step - 1] : 0.0);
        }
        state.SetIterationTime(steps.back());
        total += steps.back();
    }
    unsetenv("VELLMARSH_RENDERER");
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["mean_s"] = total / runs;
    // What a busy machine stretches less than the wall time: the CPU time to the first present.
    state.counters["cpu_first_present_ms"] = cpuTotal * 1000.0 / runs;
    for (size_t step = 0; step < stepNames.size(); ++step) {
        state.counters[stepNames[step] + "_ms"] = stepTotals[step] * 1000.0 / runs;
    }
}

const std::vector<std::string> kGameStepNames(std::begin(kGameSteps), std::end(kGameSteps));
const std::vector<std::string> kPeerStepNames(std::begin(kPeerSteps), std::end(kPeerSteps));

void BM_FirstPresentAuto(benchmark::State& state) {
    firstPresent(state, kGameChild, "auto", kGameStepNames);
}
void BM_FirstPresentDirect3D9(benchmark::State& state) {
    firstPresent(state, kGameChild, "d3d9", kGameStepNames);
}
void BM_FirstPresentOpenGL(benchmark::State& state) {
    firstPresent(state, kGameChild, "opengl", kGameStepNames);
}
void BM_FirstPresentSdlPeer(benchmark::State& state) {
    firstPresent(state, kPeerChild, nullptr, kPeerStepNames);
}
void BM_FirstPresentSdlOpenGLPeer(benchmark::State& state) {
    firstPresent(state, kOpenGLPeerChild, nullptr, kPeerStepNames);
}
// Three starts a run, three runs each, shuffled with the other sides' runs: the ratios take the
// medians, so that a machine whose speed drifts during the run weighs on both sides alike.
void firstPresentRuns(benchmark::internal::Benchmark* run) {
    run->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_FirstPresentAuto)->Apply(firstPresentRuns);
BENCHMARK(BM_FirstPresentDirect3D9)->Apply(firstPresentRuns);
BENCHMARK(BM_FirstPresentOpenGL)->Apply(firstPresentRuns);
BENCHMARK(BM_FirstPresentSdlPeer)->Apply(firstPresentRuns);
BENCHMARK(BM_FirstPresentSdlOpenGLPeer)->Apply(firstPresentRuns);

}  // namespace

int main(int argc, char** argv) {
    // A side started by startSide: which, the channel, the start time, the program folder.
    const std::string which = argc > 1 ? argv[1] : "";
    if (argc == 5 && (which == kGameChild || which == kPeerChild || which == kOpenGLPeerChild)) {
        StepTimes steps{std::strtod(argv[3], nullptr)};
        steps.Mark();
        const int channel = std::atoi(argv[2]);
        if (which == kGameChild) {
            return runGameChild(argv[4], channel, steps);
        }
        return which == kPeerChild ? runPeerChild(channel, steps) : runOpenGLPeerChild(channel, steps);
    }
    const char* const sdlPeer = "BM_FirstPresentSdlPeer/iterations:3/repeats:3/manual_time";
    const char* const openGLPeer = "BM_FirstPresentSdlOpenGLPeer/iterations:3/repeats:3/manual_time";
    return bench::runShuffledWithRatios(argc, argv,
                                        {{"BM_FirstPresentAuto/iterations:3/repeats:3/manual_time", sdlPeer,
                                          kFirstPresentAim, "a minimal SDL2 program"},
                                         {"BM_FirstPresentDirect3D9/iterations:3/repeats:3/manual_time", sdlPeer,
                                          kFirstPresentAim, "a minimal SDL2 program"},
                                         {"BM_FirstPresentOpenGL/iterations:3/repeats:3/manual_time", sdlPeer,
                                          kFirstPresentAim, "a minimal SDL2 program"},
                                         {"BM_FirstPresentOpenGL/iterations:3/repeats:3/manual_time", openGLPeer,
                                          kFirstPresentAim, "a minimal SDL2 program presenting through OpenGL"}});
}

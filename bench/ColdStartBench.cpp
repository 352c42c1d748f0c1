// The game's cold start on a copy of the demo program folder, from the application's construction
// to its first board built (Init with the texts, rules, profiles, cursors and index caches;
// the particles loaded and pre-warmed; the technical profile; the first board), once with the five
// index caches present and once with them deleted before each start, so that Init walks the
// folders and writes them again. No library does the same job: the figure is printed against the
// aim of 0.5 s with the caches present ("within_aim" is 1 when the mean start meets it).
//
// Then the first picture of a process, on a display (run under xvfb-run -s "-screen 0
// 1280x1024x24"): this program is a launcher that starts each side as a process (fork and exec,
// in the program folder, with the same variables) and watches the display's screen through the
// Damage extension (FirstPictureWatch.h), timing from just before the fork to the side's first
// picture that is not black (the benchmark's time, in the ratios) and to its first present (any
// drawing into a window it mapped, which for the game is the black of its new window). The
// game's side is the shipped executable of this build's program folder (Release, beside its
// data, as ./play lays it out), a new player's first start (no profiles: the game makes its
// technical one) to the splash screen, in a window (per-user settings), on each renderer
// (VELLMARSH_RENDERER: auto, which on a machine whose OpenGL draws in software opens the software
// Direct3D 9 device; d3d9; opengl); its first picture is the first splash showing through the
// first board's fade from black. Its peers are FirstPresentPeer, a minimal C program built beside
// it that does the least the same job takes: SDL's video, one window of the game's size, the same
// picture file (the first splash) read and decoded by libpng and presented once, through the
// window's own surface (X11's shared memory, as the software device presents where OpenGL draws
// in software) or through SDL's OpenGL renderer (which makes an OpenGL context, as the OpenGL back
// end must). Both then wait, their window open, until the launcher asks them to close. The ratios set the game's first
// picture beside the matching peer's (medians of five runs of three starts, shuffled together), against the aim of 1.5.
// Both sides trace their steps on standard error (the game under VELLMARSH_LOG=stderr-timed): after the ratios, each
// side's steps are printed with the medians of their time since the process started (as the kernel keeps it, to 10 ms),
// of their own time and of the main thread's CPU time in them, so that the time to the first picture can be read step
// by step.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include "BenchGameStart.h"
#include "BenchProcessCpu.h"
#include "BenchRatio.h"
#include "BenchSoftwareDevice.h"
#include "FirstPictureWatch.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRules.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CParticleDevice.h"
#include "game/town/CTownBoard.h"
#include "support/AppEnvironment.h"
#include "support/CallLog.h"
#include "support/TempFolder.h"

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
    const double cpuBegin = bench::processCpuSeconds();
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
                start.firstFrameCpu = bench::processCpuSeconds() - cpuBegin;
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

// How much longer than its peer the shipped game may take to its first picture.
constexpr double kFirstPictureAim = 1.5;
// A side that shows no picture in this time has failed.
constexpr double kPictureLimitSeconds = 60;
// The first picture the game shows a new player, which the peers read, relative to the program
// folder.
constexpr const char* kFirstPicture = "splashes/splash_1.png";
// The game's trace of its start, as VELLMARSH_LOG=stderr-timed writes it:
// "[   12.345 ms] Start: <step> (main thread CPU 6.7 ms)".
constexpr const char* kStartStepMark = "] Start: ";
constexpr const char* kStartStepCpu = " (main thread CPU ";

// The shipped program folder of this build (the Release executable beside its data, as ./play
// lays it out) copied once, and a home folder whose per-user settings open the game in a window,
// as the peer's window is: Xvfb has one display mode, the desktop's, and a full screen of the
// game's size would be refused to the Direct3D devices there.
class ShippedGame {
public:
    ShippedGame() {
        std::filesystem::copy(VELLMARSH_DEMO_GAME, program.path(), std::filesystem::copy_options::recursive);
        home.write(".local/share/Corvane/Vellmarsh/settings.xml", "<root IsWindowed=\"1\"/>\n");
    }

    std::string executable() const { return (program.path() / "vellmarsh").string(); }
    std::string folder() const { return program.path().string(); }
    bool hasFirstPicture() const { return std::filesystem::is_regular_file(program.path() / kFirstPicture); }
    // Where a side's standard error goes, read back after its start.
    std::string errorFile() const { return (home.path() / "stderr.txt").string(); }
    // The profiles the last start saved go, so that the next start is a new player's first: the
    // game makes the technical profile, and saves it.
    void forgetThePlayer() const {
        std::filesystem::remove(home.path() / ".local/share/Corvane/Vellmarsh/profiles.xml");
    }
    // The variables every side starts with; the renderer's, for the game's sides.
    std::vector<std::string> environment(const char* renderer) const {
        std::vector<std::string> variables = {"HOME=" + home.path().string(),
                                              "XDG_DATA_HOME=" + (home.path() / ".local/share").string(),
                                              "SDL_AUDIODRIVER=dummy"};
        if (renderer != nullptr) {
            variables.push_back(std::string("VELLMARSH_RENDERER=") + renderer);
            variables.push_back("VELLMARSH_LOG=stderr-timed");
        }
        return variables;
    }

private:
    TempFolder program;
    TempFolder home;
};

// One side of the comparison, started as a process: the shipped game on a renderer, or a peer.
struct Side {
    // The game's renderer (VELLMARSH_RENDERER), or null for a peer.
    const char* renderer;
    // The peer's way of presenting (FirstPresentPeer's argument), or null for the game.
    const char* peerWay;
};

std::vector<std::string> commandOf(const ShippedGame& game, const Side& side) {
    if (side.peerWay != nullptr) {
        return {VELLMARSH_FIRST_PRESENT_PEER, side.peerWay, kFirstPicture};
    }
    return {game.executable()};
}

// A side's start-up steps, as its trace gives them in each start: the milliseconds since the
// process started and the main thread's CPU milliseconds at each step, in the order the steps first
// came.
class StartSteps {
public:
    // Adds the steps of one start from its standard error.
    void Read(const std::string& errorFile) {
        std::ifstream lines(errorFile);
        std::string line;
        Reached before;
        while (std::getline(lines, line)) {
            const size_t mark = line.find(kStartStepMark);
            const size_t cpu = line.rfind(kStartStepCpu);
            if (line.empty() || line[0] != '[' || mark == std::string::npos || cpu == std::string::npos || cpu < mark) {
                continue;
            }
            const size_t name = mark + std::strlen(kStartStepMark);
            const std::string step = line.substr(name, cpu - name);
            const Reached now{std::strtod(line.c_str() + 1, nullptr),
                              std::strtod(line.c_str() + cpu + std::strlen(kStartStepCpu), nullptr)};
            if (steps.count(step) == 0) {
                order.push_back(step);
            }
            Times& times = steps[step];
            times.since.push_back(now.since);
            times.own.push_back(now.since - before.since);
            times.cpu.push_back(now.cpu - before.cpu);
            before = now;
        }
    }

    // The medians of each step: since the process started, the step's own time and the main
    // thread's CPU time in it, in the order the steps came.
    void Print(const char* side) const {
        if (order.empty()) {
            return;
        }
        std::printf(
                "start steps of %s (medians of %zu starts; ms since the process started, ms of the step, main "
                "thread's CPU ms of the step)\n",
                side, steps.at(order.front()).since.size());
        for (const std::string& step : order) {
            const Times& times = steps.at(step);
            std::printf("  %9.1f  %8.1f  %8.1f  %s\n", median(times.since), median(times.own), median(times.cpu),
                        step.c_str());
        }
    }

private:
    struct Reached {
        double since = 0;
        double cpu = 0;
    };
    struct Times {
        std::vector<double> since;
        std::vector<double> own;
        std::vector<double> cpu;
    };

    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }

    std::vector<std::string> order;
    std::map<std::string, Times> steps;
};

std::map<const Side*, StartSteps>& stepsOfSides() {
    static std::map<const Side*, StartSteps> steps;
    return steps;
}

// Times a side's starts from the fork: to the first picture that is not black (the benchmark's
// time, in the ratios) and to the first present; keeps the game's start-up steps.
void firstPicture(benchmark::State& state, const Side& side) {
    // One connection for the whole run: an X server whose last client leaves resets (Xvfb under
    // xvfb-run does), and the side started next would find its connection dropped.
    static FirstPictureWatch watch;
    if (!watch.problem().empty()) {
        state.SkipWithError(watch.problem().c_str());
        return;
    }
    static const ShippedGame game;
    if (!game.hasFirstPicture()) {
        state.SkipWithError("the program folder has no first splash as a PNG file");
        return;
    }
    const std::vector<std::string> command = commandOf(game, side);
    const std::vector<std::string> environment = game.environment(side.renderer);
    // Each side is started once first: the game's first start writes the caches and converts the
    // animations, as an installed game has them, and either side's program is then read from
    // memory, not from the disk.
    static std::set<const Side*> started;
    if (started.insert(&side).second &&
        !watch.Run(command, game.folder(), environment, kPictureLimitSeconds, game.errorFile())) {
        state.SkipWithError("the first start showed no picture");
        return;
    }
    FirstPictureTimes totals;
    for (auto _ : state) {
        game.forgetThePlayer();
        const std::optional<FirstPictureTimes> times =
                watch.Run(command, game.folder(), environment, kPictureLimitSeconds, game.errorFile());
        if (!times.has_value()) {
            state.SkipWithError("no picture was shown");
            return;
        }
        state.SetIterationTime(times->firstPicture);
        totals.firstPresent += times->firstPresent;
        totals.firstPicture += times->firstPicture;
        totals.cpuAtPresent += times->cpuAtPresent;
        totals.cpuAtPicture += times->cpuAtPicture;
        stepsOfSides()[&side].Read(game.errorFile());
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["first_picture_ms"] = totals.firstPicture * 1000.0 / runs;
    state.counters["first_present_ms"] = totals.firstPresent * 1000.0 / runs;
    state.counters["cpu_first_picture_ms"] = totals.cpuAtPicture * 1000.0 / runs;
    state.counters["cpu_first_present_ms"] = totals.cpuAtPresent * 1000.0 / runs;
}

const Side kAuto{"auto", nullptr};
const Side kDirect3D9{"d3d9", nullptr};
const Side kOpenGL{"opengl", nullptr};
const Side kSurfacePeer{nullptr, "surface"};
const Side kOpenGLPeer{nullptr, "opengl"};

void BM_FirstPictureAuto(benchmark::State& state) {
    firstPicture(state, kAuto);
}
void BM_FirstPictureDirect3D9(benchmark::State& state) {
    firstPicture(state, kDirect3D9);
}
void BM_FirstPictureOpenGL(benchmark::State& state) {
    firstPicture(state, kOpenGL);
}
void BM_FirstPictureSurfacePeer(benchmark::State& state) {
    firstPicture(state, kSurfacePeer);
}
void BM_FirstPictureOpenGLPeer(benchmark::State& state) {
    firstPicture(state, kOpenGLPeer);
}
// Three starts a run, five runs each, shuffled with the other sides' runs: the ratios take the
// medians, so that a machine whose speed drifts during the run weighs on both sides alike; the
// range of the runs is printed beside them.
void firstPictureRuns(benchmark::internal::Benchmark* run) {
    run->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
    bench::withRange(run);
}
BENCHMARK(BM_FirstPictureAuto)->Apply(firstPictureRuns);
BENCHMARK(BM_FirstPictureDirect3D9)->Apply(firstPictureRuns);
BENCHMARK(BM_FirstPictureOpenGL)->Apply(firstPictureRuns);
BENCHMARK(BM_FirstPictureSurfacePeer)->Apply(firstPictureRuns);
BENCHMARK(BM_FirstPictureOpenGLPeer)->Apply(firstPictureRuns);

}  // namespace

int main(int argc, char** argv) {
    const char* const surfacePeer = "BM_FirstPictureSurfacePeer/iterations:3/repeats:5/manual_time";
    const char* const openGLPeer = "BM_FirstPictureOpenGLPeer/iterations:3/repeats:5/manual_time";
    const int status = bench::runShuffledWithRatios(
            argc, argv,
            {{"BM_FirstPictureAuto/iterations:3/repeats:5/manual_time", surfacePeer, kFirstPictureAim,
              "a minimal C program that decodes the first splash with libpng and presents it through SDL's window "
              "surface, as the software device does where auto opens it"},
             {"BM_FirstPictureDirect3D9/iterations:3/repeats:5/manual_time", surfacePeer, kFirstPictureAim,
              "a minimal C program that decodes the first splash with libpng and presents it through SDL's window "
              "surface"},
             {"BM_FirstPictureOpenGL/iterations:3/repeats:5/manual_time", openGLPeer, kFirstPictureAim,
              "a minimal C program that decodes the first splash with libpng and presents it through SDL's OpenGL "
              "renderer"}});
    stepsOfSides()[&kAuto].Print("BM_FirstPictureAuto");
    stepsOfSides()[&kDirect3D9].Print("BM_FirstPictureDirect3D9");
    stepsOfSides()[&kSurfacePeer].Print("BM_FirstPictureSurfacePeer");
    stepsOfSides()[&kOpenGL].Print("BM_FirstPictureOpenGL");
    stepsOfSides()[&kOpenGLPeer].Print("BM_FirstPictureOpenGLPeer");
    return status;
}

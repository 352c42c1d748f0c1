// The peak resident memory of a returning player's play-through: the game started on a copy of the
// demo's program folder whose index caches and converted animations a first start wrote, its
// first board the town (with the splashes a new process shows); then the boards requested by
// path through the application's board switch: level 4, the town again (in town mode, as after a
// level), the credits. Each board is stepped through its loading screen (a loading tip clicked
// away as a player does) and then 300 updates, each drawn and presented, as the main loop runs
// them. The credits are whatever the program folder holds under their path ("credits_kind" is the
// kind of board the switch made: 5 the credits, 3 the town standing in while no credits data is
// there).
//
// Each run is a process of its own (this program started again), so that the figure is the
// play-through's own: the peak resident set (VmHWM) read by the play-through itself at its end, in
// MB, against the aim of 150 MB ("aim_mb", "within_aim"), with the peak reached by the end of
// each board ("town_mb", "level_mb", "town_again_mb", "credits_mb"). The game's sounds are its
// own, decoded and mixed on SDL's dummy audio driver. Two back ends:
//   - Recording: the recording back end of the other game benchmarks, whose pictures hold no
//     pixels: the game's own memory without its pictures'.
//   - SoftwareDevice: the engine's Direct3D 9 back end on the software device, presenting into
//     memory: every picture decoded and uploaded, as on a player's machine without a graphics
//     card.
// "textures_mb" is the most texture memory the software device held at the end of a board (its
// pictures and render targets; 0 on the recording back end). "missing_resources" counts the
// resources the play-through asked for in vain (beside those asked for by design without being
// shipped), which are printed.
//
// For context only, not a like-for-like peer: SdlPictures is SDL2 (its offscreen video driver, a
// 1024 x 768 window and its software renderer) holding every picture of the same program folder
// as a texture, decoded by stb_image, each drawn once and the frame presented: what merely holding
// the game's pictures costs a small, common library ("pictures", "picture_mb" the pixels' size).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchGameStart.h"
#include "BenchSoftwareDevice.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/UserDataFolder.h"
#include "support/CallLog.h"
#include "support/DemoProgramFolder.h"
#include "support/FakeDesktop.h"
#include "support/FileRegistryScope.h"
#include "support/MissingResourceLog.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"
#include "support/ScriptedWindowSource.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

namespace {

constexpr double kAimMegabytes = 150;
constexpr int32_t kUpdatesPerBoard = 300;
constexpr int32_t kLoadingPasses = 20000;
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr const char* kLevelBoard = "data/levels/level_4.xml";
constexpr const char* kCreditsBoard = "data/credits/credits.xml";

constexpr char kPrepareChild[] = "--prepare";
constexpr char kGameChild[] = "--play-through";
constexpr char kPeerChild[] = "--sdl-pictures";
constexpr char kRecording[] = "recording";
constexpr char kSoftwareDevice[] = "software";

// The boards of the play-through after the first, by path.
enum Stage : int32_t { kTownStage, kLevelStage, kTownAgainStage, kCreditsStage, kStageCount };
constexpr const char* kStageNames[] = {"town_mb", "level_mb", "town_again_mb", "credits_mb"};

// What a child sends back at its end.
struct ChildReport {
    int64_t peakKilobytes = 0;
    std::array<int64_t, kStageCount> stagePeakKilobytes{};
    std::array<int32_t, kStageCount> boardKinds{};
    int32_t boardsShown = 0;
    int32_t missingResources = 0;
    int64_t pictures = 0;
    int64_t pictureBytes = 0;
    // The most texture memory the software device held at the end of a board.
    int64_t textureBytes = 0;
};

// The process's peak resident set in kB: VmHWM of /proc/self/status, else getrusage's.
int64_t PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtoll(line.c_str() + 6, nullptr, 10);
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void SendReport(int channel, const ChildReport& report) {
    const ssize_t written = write(channel, &report, sizeof report);
    static_cast<void>(written);
    close(channel);
}

// A board shown and then stepped for kUpdatesPerBoard drawn passes; false when it never showed.
bool PlayBoard(Lark::CGameApp& app) {
    if (!bench::PassUntilShown(app, kLoadingPasses)) {
        return false;
    }
    for (int32_t update = 0; update < kUpdatesPerBoard; ++update) {
        bench::MainLoopPass(app, true);
    }
    return true;
}

// The game side, in a process of its own over the program and per-user folders: with prepare,
// the first start that makes the returning player and shows the town once (the caches written);
// else the play-through.
int RunGameChild(bool prepare, bool softwareDevice, int channel, const std::string& program, const std::string& user) {
    ChildReport report;
    const CallLogMute mute;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Lark::gUserDataFolder = Lark::WidenString(user + "/");
    const FileRegistryScope files{program};
    const WorkingFolderScope working{std::filesystem::path(program)};
    ScriptedWindowSource windows;
    const MessageBoxRecorder boxes;
    std::optional<RendererMakersScope> recording;
    std::optional<BenchSoftwareDevice> device;
    if (softwareDevice) {
        device.emplace(windows);
    } else {
        recording.emplace(recordingRendererMakers());
    }
    std::optional<MissingResourceLog> missing;
    if (!prepare) {
        missing.emplace();
    }
    {
        Lark::CParticleDevice particles{kScreenWidth, kScreenHeight, nullptr};
        Lark::CGameApp app;
        app.SetTitle(Lark::WidenString(Lark::Format("PlayThroughMemoryBench-%d", getpid())));
        bool ok = bench::StartGame(app, particles);
        if (ok && prepare) {
            ok = bench::MakeReturningPlayer(app);
            if (ok) {
                app.LoadBoard(Lark::CTownBoard::kTownBoardPath);
            }
        }
        const char* const paths[kStageCount] = {nullptr, kLevelBoard, Lark::CTownBoard::kTownBoardPath, kCreditsBoard};
        for (int32_t stage = 0; ok && stage < (prepare ? 1 : kStageCount); ++stage) {
            if (paths[stage] != nullptr) {
                Lark::gOpenTownInTownMode = stage == kTownAgainStage;
                app.LoadBoard(paths[stage]);
            }
            report.boardKinds[static_cast<size_t>(stage)] =
                    app.GetBoard() != nullptr ? app.GetBoard()->GetBoardType() : 0;
            ok = PlayBoard(app);
            report.boardsShown += ok ? 1 : 0;
            report.stagePeakKilobytes[static_cast<size_t>(stage)] = PeakResidentKilobytes();
            if (device.has_value()) {
                report.textureBytes =
                        std::max(report.textureBytes, static_cast<int64_t>(device->TextureBytesInUse(app.GetWindow())));
            }
        }
        report.peakKilobytes = PeakResidentKilobytes();
        app.Shutdown();
        app.DeleteQueuedWidgets();
        Lark::gGameApp = nullptr;
    }
    if (missing.has_value()) {
        const std::vector<std::string> unexpected = missing->unexpected();
        report.missingResources = static_cast<int32_t>(unexpected.size());
        for (const std::string& entry : unexpected) {
            std::fprintf(stderr, "PlayThroughMemoryBench: asked for in vain: %s\n", entry.c_str());
        }
    }
    SendReport(channel, report);
    return 0;
}

// The pictures of the folder, by their file names, in a stable order.
std::vector<std::filesystem::path> PicturesUnder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file() && (extension == ".png" || extension == ".jpg" || extension == ".jpeg")) {
            pictures.push_back(entry.path());
        }
    }
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

// The peer for context: SDL2 holding every picture of the folder as a texture of its software
// renderer, each drawn once, the frame presented.
int RunPeerChild(int channel, const std::string& program) {
    ChildReport report;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SendReport(channel, report);
        return 1;
    }
    SDL_Window* const window = SDL_CreateWindow("PlayThroughMemoryBench peer", 0, 0, kScreenWidth, kScreenHeight, 0);
    SDL_Renderer* const renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    std::vector<SDL_Texture*> textures;
    if (renderer != nullptr) {
        for (const std::filesystem::path& picture : PicturesUnder(program)) {
            int width = 0;
            int height = 0;
            int channels = 0;
            stbi_uc* const pixels = stbi_load(picture.c_str(), &width, &height, &channels, 4);
            if (pixels == nullptr) {
                continue;
            }
            SDL_Surface* const surface =
                    SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_Texture* const texture = surface != nullptr ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
            if (texture != nullptr) {
                textures.push_back(texture);
                ++report.pictures;
                report.pictureBytes += static_cast<int64_t>(width) * height * 4;
            }
            SDL_FreeSurface(surface);
            stbi_image_free(pixels);
        }
        SDL_RenderClear(renderer);
        for (SDL_Texture* const texture : textures) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
    }
    report.peakKilobytes = PeakResidentKilobytes();
    report.boardsShown = renderer != nullptr ? 1 : 0;
    for (SDL_Texture* const texture : textures) {
        SDL_DestroyTexture(texture);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    SendReport(channel, report);
    return 0;
}

// Starts this program again as a child with the arguments after the channel; its report, or
// nothing when it sent none.
std::optional<ChildReport> RunChild(const std::vector<std::string>& arguments) {
    int channel[2];
    if (pipe(channel) != 0) {
        return std::nullopt;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::vector<std::string> words = {"PlayThroughMemoryBench", arguments.front(), std::to_string(channel[1])};
        words.insert(words.end(), arguments.begin() + 1, arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(channel[1]);
    ChildReport report;
    size_t received = 0;
    while (child > 0 && received < sizeof report) {
        const ssize_t got = read(channel[0], reinterpret_cast<char*>(&report) + received, sizeof report - received);
        if (got <= 0) {
            break;
        }
        received += static_cast<size_t>(got);
    }
    close(channel[0]);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    if (received != sizeof report) {
        return std::nullopt;
    }
    return report;
}

double Megabytes(int64_t kilobytes) {
    return static_cast<double>(kilobytes) / 1024.0;
}

// A copy of the demo's program folder and an empty per-user folder.
struct PlayFolders {
    PlayFolders() { DemoProgramFolder::CopyInto(VELLMARSH_DEMO_GAME, program.path()); }

    TempFolder program;
    TempFolder user;
};

void PlayThrough(benchmark::State& state, const char* backend) {
    const PlayFolders folders;
    const std::string program = folders.program.path().string();
    const std::string user = folders.user.path().string();
    const std::optional<ChildReport> first = RunChild({kPrepareChild, backend, program, user});
    if (!first.has_value() || first->boardsShown != 1) {
        state.SkipWithError("the returning player's first start did not show the town");
        return;
    }
    ChildReport report;
    double peakTotal = 0;
    for (auto _ : state) {
        const std::optional<ChildReport> run = RunChild({kGameChild, backend, program, user});
        if (!run.has_value() || run->boardsShown != kStageCount) {
            state.SkipWithError("the play-through did not show every board");
            return;
        }
        report = *run;
        peakTotal += Megabytes(run->peakKilobytes);
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double peak = peakTotal / runs;
    state.counters["peak_mb"] = peak;
    state.counters["aim_mb"] = kAimMegabytes;
    state.counters["within_aim"] = peak <= kAimMegabytes ? 1 : 0;
    for (int32_t stage = 0; stage < kStageCount; ++stage) {
        state.counters[kStageNames[stage]] = Megabytes(report.stagePeakKilobytes[static_cast<size_t>(stage)]);
    }
    state.counters["textures_mb"] = static_cast<double>(report.textureBytes) / (1024.0 * 1024.0);
    state.counters["level_kind"] = report.boardKinds[kLevelStage];
    state.counters["credits_kind"] = report.boardKinds[kCreditsStage];
    state.counters["missing_resources"] = report.missingResources;
}

void BM_PlayThroughPeakMemoryRecording(benchmark::State& state) {
    PlayThrough(state, kRecording);
}
BENCHMARK(BM_PlayThroughPeakMemoryRecording)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PlayThroughPeakMemorySoftwareDevice(benchmark::State& state) {
    PlayThrough(state, kSoftwareDevice);
}
BENCHMARK(BM_PlayThroughPeakMemorySoftwareDevice)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SdlPicturesPeakMemoryContext(benchmark::State& state) {
    const PlayFolders folders;
    ChildReport report;
    for (auto _ : state) {
        const std::optional<ChildReport> run = RunChild({kPeerChild, folders.program.path().string()});
        if (!run.has_value() || run->boardsShown != 1) {
            state.SkipWithError("SDL's offscreen window or software renderer did not start");
            return;
        }
        report = *run;
    }
    state.counters["peak_mb"] = Megabytes(report.peakKilobytes);
    state.counters["pictures"] = static_cast<double>(report.pictures);
    state.counters["picture_mb"] = static_cast<double>(report.pictureBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SdlPicturesPeakMemoryContext)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A child started by RunChild: its kind, the channel, then its own arguments.
    if (argc == 6 && (std::strcmp(argv[1], kPrepareChild) == 0 || std::strcmp(argv[1], kGameChild) == 0)) {
        return RunGameChild(std::strcmp(argv[1], kPrepareChild) == 0, std::strcmp(argv[3], kSoftwareDevice) == 0,
                            std::atoi(argv[2]), argv[4], argv[5]);
    }
    if (argc == 4 && std::strcmp(argv[1], kPeerChild) == 0) {
        return RunPeerChild(std::atoi(argv[2]), argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

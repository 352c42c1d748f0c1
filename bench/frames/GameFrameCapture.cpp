#include "GameFrameCapture.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchDemoGame.h"
#include "BenchGameStart.h"
#include "framework/core/MersenneTwister.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CUserProfile.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CSplashScreen.h"
#include "game/town/CTownBoard.h"
#include "support/FakeWindow.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"

namespace gameframes {

namespace {

// The passes a board may take to show itself, and those it plays before the frame is taken (a
// frame drawn every kDrawEvery of them, as a main loop that keeps up draws).
constexpr int32_t kShowPasses = 20000;
constexpr int32_t kPlayPasses = 500;
constexpr int32_t kDrawEvery = 4;
constexpr int32_t kAttempts = 100;
constexpr int32_t kSeed = 1234;
// The returning player's levels won.
constexpr int32_t kReturningLevels = 4;

const std::set<std::string> kLoads = {"loadFromFile",           "loadFromMemory",   "loadFromFileWithMask",
                                      "loadFromMemoryWithMask", "createFromPixels", "createRenderTarget"};
// Setters that a load reads, and those that only drawing reads.
const std::set<std::string> kLoadSetters = {"setTransparentColor", "setBinaryAlpha", "setMipmaps"};
const std::set<std::string> kDrawSetters = {"setFiltering", "setBlendMode", "setBlendFactors", "setTextureWrap",
                                            "setTint"};
// The position of the load mode among a load's arguments.
const std::map<std::string, size_t> kModeArgument = {
        {"loadFromFile", 4}, {"loadFromMemory", 6}, {"loadFromFileWithMask", 4}, {"loadFromMemoryWithMask", 8}};

// What the game needs before it starts: every picture keeps what it was made from, and the
// particles' device outlives the application, which draws through it until it is gone.
struct CaptureSetUp {
    RecordingGraphic::KeptInputs keptInputs;
    Lark::CParticleDevice device{1024, 768, nullptr};
};

// The demo game with the recording back end under it, its pictures of their files' sizes.
class CaptureGame : private CaptureSetUp, public BenchDemoGame {
public:
    CaptureGame() : BenchDemoGame("GameFrameCapture", true) {
        if (!ok) {
            throw std::runtime_error("the demo game did not start");
        }
        // The game seeds its randoms from the clock; the frames are the same in every run.
        Lark::SeedRandom(kSeed);
        app.SetUpParticles(device);
    }
    CaptureGame(const CaptureGame&) = delete;
    CaptureGame& operator=(const CaptureGame&) = delete;

    Lark::CUserProfile& MakePlayer(int32_t levelsWon) {
        Lark::CProfileManager& profiles = *app.GetProfileManager();
        profiles.DeleteUser(u"Bench");
        profiles.CreateUser(u"Bench", false);
        profiles.SelectUser(u"Bench");
        Lark::CUserProfile* const user = profiles.GetActiveUser();
        if (user == nullptr) {
            throw std::runtime_error("no player");
        }
        for (int32_t level = 0; level < levelsWon; ++level) {
            user->SetLevelResult(level, 3);
        }
        return *user;
    }

    // Passes until the board shows itself past its loading screen (whose tip is clicked away as
    // a player does), then kPlayPasses more, a frame drawn every kDrawEvery of them.
    void ShowAndPlay(const std::string& path) {
        app.LoadBoard(path);
        app.DeleteQueuedWidgets();
        if (!bench::PassUntilShown(app, kShowPasses)) {
            throw std::runtime_error("the board did not show: " + path);
        }
        for (int32_t played = 0; played < kPlayPasses; ++played) {
            bench::MainLoopPass(app, played % kDrawEvery == 0);
        }
    }

    // The first of the next frames (the update, draw and present of a main-loop pass) that
    // neither loads nor makes pictures while it draws.
    CapturedFrame Capture(const std::string& name);

private:
    // The next pass's frame; none when it loaded or made pictures.
    std::optional<CapturedFrame> CaptureNext();
};

// Turns the trace of one frame into a captured frame: the pictures and batches it used, their
// set-up taken from their own logs up to the frame.
class FrameBuilder {
public:
    FrameBuilder(std::vector<RecordingGraphic*> pictures, std::vector<RecordingBatch*> batches)
        : livePictures(std::move(pictures)), liveBatches(std::move(batches)) {
        for (size_t i = 0; i < livePictures.size(); ++i) {
            pictureIndex[livePictures[i]] = static_cast<int32_t>(i);
            logSizes.push_back(livePictures[i]->calls.calls().size());
        }
    }

    void add(const RecordedCall& traced) {
        const size_t dot = traced.name.find('.');
        const std::string label = traced.name.substr(0, dot);
        CapturedCall call;
        call.call = traced;
        call.call.name = traced.name.substr(dot + 1);
        if (label == "window") {
            call.target = CapturedCall::Target::window;
        } else if (const std::optional<int32_t> picture = numbered(label, 'p')) {
            call.target = CapturedCall::Target::picture;
            call.index = usePicture(*picture);
        } else if (const std::optional<int32_t> batch = numbered(label, 'b')) {
            call.target = CapturedCall::Target::batch;
            call.index = useBatch(*batch);
        } else {
            // A picture or batch made during the frame, or another fake.
            unusable = true;
            return;
        }
        if (kLoads.count(call.call.name) > 0) {
            // A picture uploaded while the frame draws: not a frame like the others.
            unusable = true;
        }
        if (call.target == CapturedCall::Target::batch && call.call.name == "begin") {
            call.call.arguments[0] = pictureArgument(call.call.pointer(0));
        } else if (call.call.name == "drawOpaqueMasked") {
            call.call.arguments[4] = pictureArgument(call.call.pointer(4));
        }
        frame.calls.push_back(std::move(call));
    }

    // None when the frame loaded or made pictures or batches.
    std::optional<CapturedFrame> take() {
        if (unusable) {
            return std::nullopt;
        }
        return std::move(frame);
    }

private:
    // The number of a label "<letter><number>"; none for any other label.
    static std::optional<int32_t> numbered(const std::string& label, char letter) {
        if (label.size() < 2 || label[0] != letter || label.find_first_not_of("0123456789", 1) != std::string::npos) {
            return std::nullopt;
        }
        return std::stoi(label.substr(1));
    }

    RecordedValue pictureArgument(const void* pointer) {
        const auto found = pictureIndex.find(static_cast<const RecordingGraphic*>(pointer));
        return static_cast<int64_t>(found != pictureIndex.end() ? usePicture(found->second) : -1);
    }

    int32_t usePicture(int32_t live) {
        const auto found = usedPictures.find(live);
        if (found != usedPictures.end()) {
            return found->second;
        }
        const auto index = static_cast<int32_t>(frame.pictures.size());
        usedPictures[live] = index;
        frame.pictures.push_back(
                describe(*livePictures[static_cast<size_t>(live)], logSizes[static_cast<size_t>(live)]));
        return index;
    }

    int32_t useBatch(int32_t live) {
        const auto found = usedBatches.find(live);
        if (found != usedBatches.end()) {
            return found->second;
        }
        const auto index = static_cast<int32_t>(frame.batches.size());
        usedBatches[live] = index;
        CapturedBatch batch;
        const RecordingBatch& recorded = *liveBatches[static_cast<size_t>(live)];
        batch.vertices = recorded.capacity;
        batch.kind = recorded.kind;
        frame.batches.push_back(batch);
        return index;
    }

    static CapturedPicture describe(const RecordingGraphic& recorded, size_t before) {
        const std::vector<RecordedCall>& log = recorded.calls.calls();
        std::optional<size_t> load;
        for (size_t i = 0; i < before; ++i) {
            const RecordedCall& call = log[i];
            if (kLoads.count(call.name) == 0) {
                continue;
            }
            const auto mode = kModeArgument.find(call.name);
            if (mode == kModeArgument.end() || call.number(mode->second) != KLoadModeUploadKept) {
                load = i;
            }
        }
        CapturedPicture picture;
        picture.width = recorded.width;
        picture.height = recorded.height;
        if (!load) {
            return picture;
        }
        std::map<std::string, size_t> lastSetter;
        for (size_t i = 0; i < before; ++i) {
            const std::string& name = log[i].name;
            if ((i < *load && kLoadSetters.count(name) > 0) || kDrawSetters.count(name) > 0 ||
                (name == "beginRenderToTarget" || name == "endRenderToTarget")) {
                lastSetter[name == "endRenderToTarget" ? "beginRenderToTarget" : name] = i;
            }
        }
        std::map<size_t, const RecordedCall*> ordered;
        for (const auto& [name, i] : lastSetter) {
            ordered[i] = &log[i];
        }
        for (const auto& [i, call] : ordered) {
            if (i < *load && kLoadSetters.count(call->name) > 0) {
                picture.setup.push_back(*call);
            }
        }
        RecordedCall made = log[*load];
        const auto mode = kModeArgument.find(made.name);
        if (mode != kModeArgument.end()) {
            made.arguments[mode->second] = static_cast<int64_t>(0);
        }
        picture.setup.push_back(made);
        for (const auto& [i, call] : ordered) {
            if (i > *load && kLoadSetters.count(call->name) == 0) {
                picture.setup.push_back(*call);
            }
        }
        picture.bytes = recorded.kept.bytes;
        picture.maskBytes = recorded.kept.maskBytes;
        picture.pixels = recorded.kept.pixels;
        picture.pixelWidth = recorded.kept.pixelWidth;
        picture.pixelHeight = recorded.kept.pixelHeight;
        return picture;
    }

    static constexpr int64_t KLoadModeUploadKept = 2;

    std::vector<RecordingGraphic*> livePictures;
    std::vector<RecordingBatch*> liveBatches;
    std::vector<size_t> logSizes;
    std::map<const RecordingGraphic*, int32_t> pictureIndex;
    std::map<int32_t, int32_t> usedPictures;
    std::map<int32_t, int32_t> usedBatches;
    CapturedFrame frame;
    bool unusable = false;
};

CapturedFrame CaptureGame::Capture(const std::string& name) {
    for (int32_t attempt = 0; attempt < kAttempts; ++attempt) {
        if (std::optional<CapturedFrame> frame = CaptureNext()) {
            frame->name = name;
            return std::move(*frame);
        }
    }
    throw std::runtime_error("every frame of " + name + " loaded pictures");
}

std::optional<CapturedFrame> CaptureGame::CaptureNext() {
    std::vector<RecordingGraphic*> pictures = RecordingGraphic::live();
    std::vector<RecordingBatch*> batches = RecordingBatch::live();
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::string label = "p";
        pictures[i]->calls.setLabel(label.append(std::to_string(i)));
    }
    for (size_t i = 0; i < batches.size(); ++i) {
        std::string label = "b";
        batches[i]->calls.setLabel(label.append(std::to_string(i)));
    }
    FakeWindow* const window = dynamic_cast<FakeWindow*>(app.GetWindow());
    if (window == nullptr) {
        throw std::runtime_error("the game has no recording window");
    }
    app.Update();
    FrameBuilder builder(pictures, batches);
    {
        CallTrace trace;
        app.Draw(app.GetGraphics());
        int32_t lastTime = 0;
        double accumulated = 0;
        app.PresentFrame(&lastTime, &accumulated);
        for (const RecordedCall& call : trace.log.calls()) {
            builder.add(call);
        }
    }
    app.DeleteQueuedWidgets();
    std::optional<CapturedFrame> frame = builder.take();
    if (!frame) {
        return frame;
    }
    frame->width = window->width;
    frame->height = window->height;
    if (const RecordedCall* const clear = window->calls.last("setClearColor")) {
        for (size_t i = 0; i < 4; ++i) {
            frame->clear[i] = static_cast<float>(clear->number(i));
        }
    }
    return frame;
}

}  // namespace

CapturedFrame captureTown() {
    bench::ForgetEarlierStarts();
    Lark::gSplashesPending = false;
    CaptureGame game;
    Lark::CUserProfile& player = game.MakePlayer(kReturningLevels);
    for (const char* const flag : {"game_tutor_completed", "was_buy_town_building_tutorial"}) {
        player.SetFlag(flag, "yes");
    }
    game.ShowAndPlay(Lark::CTownBoard::kTownBoardPath);
    return game.Capture("town");
}

CapturedFrame captureLevelZero() {
    bench::ForgetEarlierStarts();
    Lark::gSplashesPending = false;
    CaptureGame game;
    game.MakePlayer(0);
    game.ShowAndPlay("data/levels/level_0.xml");
    return game.Capture("level 0");
}

}  // namespace gameframes

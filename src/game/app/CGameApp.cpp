#include "game/app/CGameApp.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/KEngineFiles.h"
#include "engine/core/KEngineInput.h"
#include "engine/core/KEngineSystem.h"
#include "engine/render/KWindow.h"
#include "framework/core/LarkLog.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/MersenneTwister.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/ImageUtilities.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/graphics/StandInImage.h"
#include "framework/ui/widgets/Dialog.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "game/app/GameCommandLine.h"
#include "game/app/GameNumberedFrames.h"
#include "game/app/profile/CProfileManager.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/GameRules.h"
#include "game/app/text/CGameTexts.h"
#include "game/app/widgets/CMouseWidget.h"
#include "game/app/widgets/GameInfoPanel.h"
#include "game/app/widgets/GameProgressCircle.h"
#include "game/app/xml/MissingResourceFile.h"
#include "game/app/xml/MissingResources.h"
#include "game/scenes/CAnimationCache.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CParticleDevice.h"
#include "game/scenes/CParticleHost.h"
#include "game/scenes/CScreenFader.h"
#include "game/scenes/ParticleSetUp.h"
#include "platform/particles/ParticleManager.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace Lark {

CGameApp* gGameApp = nullptr;
const std::array<int32_t, 2> gScreenSize = {1024, 768};
std::u16string gStartFolder;
int32_t gMouseX = 0;
int32_t gMouseY = 0;
std::map<int32_t, LarkImage*> gDownCursorImages;

namespace {

// Shutdown deletes the fonts in this order.
constexpr CGameApp::FontSlot kFontDeletionOrder[] = {
        CGameApp::SimpleFont,   CGameApp::HintFont,   CGameApp::DigitsFont,    CGameApp::HudFont,
        CGameApp::MainMenuFont, CGameApp::DialogFont, CGameApp::HudHeaderFont, CGameApp::LetterFont,
};
constexpr const char* kNewTownBuildings[] = {"apartament_2", "apartament_3", "apartament_4", "apartament_5_6",
                                             "church",       "provision",    "iron_road",    "bank"};
// The game's dialogs live in these slots of the widget manager.
constexpr int32_t kDialogSlots = 7;
constexpr int32_t kPointerCursor = 4;
constexpr int32_t kSystemArrow = 0;
constexpr int32_t kSystemHand = 1;
constexpr int32_t kSpeedTextY = 20;
// Milliseconds the particles advance by in each update.
constexpr float kParticleStep = 10;

bool IsKeyHeld(int32_t virtualKey) {
    return KEngineInput::isKeyDown(KEngineInput::getKeyFromVirtualKey(virtualKey));
}

// The rules' answers and the game's random numbers reach the application through gGameApp.
const CUserProfile* ActiveProfileOfTheGame() {
    return gGameApp != nullptr ? gGameApp->GetActiveUser() : nullptr;
}

GameRandomJournal* JournalOfTheGame() {
    return gGameApp;
}

}  // namespace

CGameApp::CGameApp() : texts(std::make_unique<CGameTexts>()) {
    SetActiveProfileSource(&ActiveProfileOfTheGame);
    SetGameRandomJournalSource(&JournalOfTheGame);
    SetTitle(std::u16string());
    gProductName = u"Vellmarsh";
    SetSize(gScreenSize[0], gScreenSize[1]);
    SetColorDepth(32);
}

CGameApp::~CGameApp() {
    // Without a Shutdown the board leaves the widget tree before it goes.
    DeleteCurrentBoard();
    ReleaseCursorImages();
    if (placeholderImage != nullptr) {
        Graphics::SetStandInHook({});
    }
}

bool CGameApp::Init() {
    if (!LarkAppBase::Init()) {
        return false;
    }
    if (PathExists(std::string_view(kArchive))) {
        KEngineFiles::addArchive(kArchive, 0, nullptr);
    }
    SeedRandom(KEngineSystem::getMilliseconds());
    texts->Load();
    placeholderImage = LoadImageNarrow(kPlaceholderImage, true);
    if (placeholderImage != nullptr) {
        Graphics::SetStandInHook([this](const LarkImage& image) { SayPlaceholderDrawn(image); });
    }
    profileManager = MakeProfileManager();
    profileManager->Load(u"");
    LogStartStep("texts and profiles loaded");
    SetTitle(GetText(kTitleText));
    ShowTitle();
    ReadGameSettings();
    LogStartStep("rules read");
    indexes.LoadAtlasIndex();
    LogStartStep("atlas index read");
    // The progress circle's images wait for the first frame, or for the first circle drawn.
    indexes.LoadSoundGroups();
    profileManager->UpdateCheatMode();
    // The fonts wait for the first frame, or for the first call that asks for one.
    fontsDue = true;
    LoadCursorImages();
    SetCursor(kPointerCursor);
    LogStartStep("cursors loaded");
    std::error_code ignored;
    gStartFolder = WidenString(std::filesystem::current_path(ignored).string());
    gNewTownBuildings.insert(std::begin(kNewTownBuildings), std::end(kNewTownBuildings));
    LoadResourceLists();
    LogStartStep("resource lists read");
    return true;
}

void CGameApp::PresentFrame(int32_t* lastTime, double* timeAccumulator) {
    LarkAppBase::PresentFrame(lastTime, timeAccumulator);
    if (!firstFramePresented) {
        LogStartStep("first frame presented");
    } else if (!updatedFramePresented && updated) {
        // The first that shows what an update changed: the first board's fade from black has begun.
        updatedFramePresented = true;
        LogStartStep("first frame after an update presented");
    }
    firstFramePresented = true;
    inputTrace.Presented();
}

void CGameApp::QueueEngineEvent(const KEngineEvent* event) {
    if (event != nullptr) {
        inputTrace.Received(*event, GetUpdateCount());
    }
    LarkAppBase::QueueEngineEvent(event);
}

uint32_t CGameApp::GetUpdateCount() {
    const WidgetManager* const manager = GetWidgetManager();
    return manager != nullptr ? manager->GetUpdateCount() : 0;
}

void CGameApp::LoadDeferredData() {
    deferredDataLoaded = true;
    // In the order Init used to load them.
    BuildProgressCircleImages();
    for (int32_t slot = 0; slot < FontCount; ++slot) {
        GetFont(static_cast<FontSlot>(slot));
    }
    LogStartStep("deferred work done");
}

void CGameApp::ShowTitle() {
    // The window was opened under the title the constructor emptied; the caption takes the wide
    // text as it stands.
    KWindow* const gameWindow = GetWindow();
    const platform::WindowHandle handle = gameWindow != nullptr ? gameWindow->getWindowHandle() : nullptr;
    if (handle != nullptr) {
        platform::WindowSystem::current().setWindowText(handle, GetTitle());
    }
}

void CGameApp::LoadResourceLists() {
    std::vector<std::string> buildingTypes;
    for (const auto& [type, settings] : gBuildingSettings) {
        buildingTypes.push_back(type);
    }
    indexes.LoadResourceLists(gLoadAllImages, buildingTypes);
}

void CGameApp::RunMainLoop() {
    LarkAppBase::RunMainLoop();
}

void CGameApp::CopyMousePosition() {
    if (WidgetManager* const manager = GetWidgetManager()) {
        gMouseX = manager->GetLastMouseX();
        gMouseY = manager->GetLastMouseY();
    }
}

void CGameApp::Update() {
    // Not during a fade: the updates that catch up with the clock after the stall would make it
    // jump, where a still screen shows nothing of them.
    if (IsStartFading() && CScreenFader::Get().IsIdle()) {
        LoadDeferredData();
    }
    updated = true;
    // Live input reaches the widgets before the update that finds its count, whether or not the
    // window has focus: replayed input comes at that same point, ahead of the fader's step and of
    // the mouse position the game copies.
    PlaybackStep();
    CopyMousePosition();
    if (pendingSystemCursor != -1) {
        LarkAppBase::SetCursor(pendingSystemCursor);
        pendingSystemCursor = -1;
    }
    if (profileManager != nullptr && profileManager->IsDirty() && !IsStartFading()) {
        profileManager->Save(u"", false);
    }
    CopyMousePosition();
    if (IsWindowActive()) {
        if (particleManager != nullptr) {
            particleManager->update(kParticleStep);
        }
        EndFadesForReplay();
        CScreenFader::Get().Update();
    }
    LarkAppBase::Update();
    // The game's clock once a second of it, for a program that waits on what the game does.
    if (const uint32_t update = GetUpdateCount(); update % kClockLineUpdates == 0) {
        LogMessage("Clock: at update %u", update);
    }
    RunGameSpeedUpdates();
    RunDebugBoardLoader();
    ReadSpeedKeys();
    inputTrace.Updated();
}

void CGameApp::RunGameSpeedUpdates() {
    WidgetManager* const manager = GetWidgetManager();
    if (manager == nullptr || !gameSpeed.RunsExtraUpdate(manager->GetUpdateCount())) {
        return;
    }
    if (currentBoard != nullptr) {
        currentBoard->Update();
    }
    for (int32_t slot = 0; slot < kDialogSlots; ++slot) {
        if (Dialog* const dialog = manager->GetDialog(slot)) {
            dialog->Update();
        }
    }
}

void CGameApp::ReadSpeedKeys() {
    gameSpeed.UpdateKeys(IsKeyHeld(platform::VK_SUBTRACT), IsKeyHeld(platform::VK_ADD), gCheatMode && IsWindowActive());
}

void CGameApp::Draw(Graphics* g) {
    LarkAppBase::Draw(g);
    if (gameSpeed.Get() == 0 || g == nullptr) {
        return;
    }
    ImageFont* const font = GetFont(SimpleFont);
    if (font == nullptr) {
        return;
    }
    const std::u16string label = WidenString(gameSpeed.GetLabel());
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetColor(Color(255, 255, 255));
    font->DrawStringG(g, GetWidth() - font->StringWidth(label), kSpeedTextY, label);
}

void CGameApp::SetCursor(int32_t kind) {
    if (AreCustomCursorsEnabled()) {
        pendingSystemCursor = -1;
        LarkAppBase::SetCursor(kind);
        return;
    }
    pendingSystemCursor = kind == 4 || kind == 5 ? kSystemArrow : kSystemHand;
}

void CGameApp::ReleaseCursorImages() {
    // The framework's cursor table and the pressed pictures point into the image map.
    for (int32_t kind = 0; kind < kCursorCount; ++kind) {
        SetCursorImage(kind, nullptr);
    }
    gDownCursorImages.clear();
}

void CGameApp::Shutdown() {
    if (recording) {
        SaveRecording();
    }
    if (WidgetManager* const manager = GetWidgetManager()) {
        for (int32_t slot = 0; slot < kDialogSlots; ++slot) {
            if (manager->GetDialog(slot) != nullptr) {
                manager->KillDialog(slot, true, true);
            }
        }
    }
    DeleteCurrentBoard();
    // The dialogs just killed and a board replaced in this pass go now, while the application
    // they reach for still stands.
    DeleteQueuedWidgets();
    if (profileManager != nullptr) {
        profileManager->Save(u"", false);
        profileManager.reset();
    }
    if (mouseWidget != nullptr) {
        if (WidgetManager* const manager = GetWidgetManager()) {
            manager->RemoveWidget(mouseWidget.get());
        }
        mouseWidget.reset();
    }
    FreeProgressCircleImages();
    // What refers to the image map's pictures goes with them.
    ReleaseCursorImages();
    ForgetInfoPanelImages();
    gNumberedFramesCache.clear();
    imageMap.clear();
    CScreenFader::Destroy();
    CAnimationCache::Destroy();
    texts.reset();
    if (placeholderImage != nullptr) {
        Graphics::SetStandInHook({});
    }
    standIns.clear();
    placeholderImage.reset();
    fontsDue = false;
    for (const FontSlot slot : kFontDeletionOrder) {
        fonts[slot].reset();
    }
    emitterPool.Clear();
    emitterPool.SetManager(nullptr);
    particleManager.reset();
}

void CGameApp::SetUpParticles(CParticleDevice& device) {
    particleHost = std::make_unique<CParticleHost>();
    particleManager = LoadGameParticles(*particleHost, device);
    emitterPool.SetManager(particleManager.get());
    PreWarmEmitters(*particleManager, static_cast<float>(gScreenSize[0]) * 0.5f,
                    static_cast<float>(gScreenSize[1]) * 0.5f);
}

platform::particles::ParticleEmitter* CGameApp::GetEmitter(const std::string& name) {
    platform::particles::ParticleEmitter* const emitter =
            emitterPool.Get(name, gUseSeasonVariants ? GetSeasonSuffix() : std::string());
    if (emitter == nullptr) {
        ReportMissingResource("emitter", name);
    }
    return emitter;
}

void CGameApp::ReleaseEmitter(platform::particles::ParticleEmitter* emitter) {
    emitterPool.Release(emitter);
}

void CGameApp::StopAllEmitters() {
    emitterPool.StopAll();
}

bool CGameApp::HasText(int32_t id) const {
    return texts != nullptr && texts->Has(id);
}

std::u16string CGameApp::GetText(int32_t id) const {
    if (texts != nullptr && !texts->Has(id)) {
        ReportMissingResource("text", std::to_string(id));
    }
    return texts != nullptr ? texts->Get(id) : std::u16string();
}

}  // namespace Lark

namespace Lark {

int RunGame(std::string_view commandLine) {
    LogStartStep("entry function");
    const std::unique_ptr<MissingResourceFile> missingResources = MissingResourceFile::FromEnvironment();
    auto application = std::make_unique<CGameApp>();
    gGameApp = application.get();
    std::unique_ptr<CParticleDevice> particleDevice;
    if (application->Init()) {
        const GameCommandLine request = GameCommandLine::Read(commandLine);
        if (request.mode == GameCommandLine::Mode::Record) {
            application->SetRecording(true);
            application->StartRecording();
        } else if (request.mode == GameCommandLine::Mode::Play) {
            application->SetReplaying(true);
            application->StartPlayback(request.recordingNumber);
        }
        // The device outlives the application.
        particleDevice = std::make_unique<CParticleDevice>(gScreenSize[0], gScreenSize[1], application.get());
        application->SetUpParticles(*particleDevice);
        LogStartStep("particles set up");
        if (application->GetActiveUser() == nullptr) {
            application->EnsureTechnicalUser();
        }
        LogStartStep("player chosen");
        application->LoadBoard(CGameApp::ChooseFirstBoard(application->IsNewPlayer(), gShowSplashes));
        LogStartStep("first board built");
        application->RunMainLoop();
    }
    application.reset();
    gGameApp = nullptr;
    particleDevice.reset();
    return 0;
}

}  // namespace Lark

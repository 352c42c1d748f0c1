/*
 * Leads from one board to the next and preloads images and animations behind a loading screen.
 * RequestBoard stores the path and fades to black, and UpdateBoardSwitch loads the board once the
 * fader is idle. StartPreloading then sets up the list of names, and UpdateLoading works through
 * it in batches, calls LevelLoaded and fades over to the board. The stages wait on the shared
 * CScreenFader, so a fade started elsewhere holds them up.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/KEngineSystem.h"
#include "framework/app/UpdateStep.h"
#include "framework/core/LarkLog.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CGameApp.h"
#include "game/app/CImageInfo.h"
#include "game/app/rules/CLoadScreenTip.h"
#include "game/app/text/GameMarkupText.h"
#include "game/app/widgets/GameHudDrawing.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CScreenFader.h"

// Asking for the next board, and the preloading behind the loading screen.
namespace Lark {

namespace {

// Working in batches lets the progress bar be drawn in between: 95 names take ten updates.
constexpr size_t kNamesPerUpdate = 10;

// The loading screen's layout.
constexpr int32_t kBarX = 119;
constexpr int32_t kBarY = 731;
constexpr int32_t kBarWidth = 784;
constexpr Rect kTipTextRect{100, 500, 824, 500};
constexpr int32_t kTipLineSpacing = 20;
constexpr int32_t kBaseBoardSwitchLeftJustified = -1;
constexpr int32_t kTipImageRaise = 70;
constexpr int32_t kPromptY = 700;
constexpr int32_t kPromptText = 126;
const Color kPromptColor{255, 255, 15};

LarkImage* GetNamedImage(const std::string& name) {
    return gGameApp != nullptr ? gGameApp->GetImage(name, true).image : nullptr;
}

}  // namespace

// The first request wins: while a path is pending, later ones are ignored. A delayed request is
// not pending yet, so another delayed one replaces it and an immediate one overtakes it.
void CBaseBoard::RequestBoard(const std::string& path, float delay) {
    if (!pendingBoardPath.empty()) {
        return;
    }
    if (delay > 0) {
        delayedRequestPath = path;
        requestDelay = delay;
        return;
    }
    pendingBoardPath = path;
    CScreenFader::Get().StartFadeOut();
}

void CBaseBoard::UpdateBoardSwitch() {
    // Only once the black screen has been drawn.
    if (!CScreenFader::Get().IsIdle()) {
        return;
    }
    BeforeBoardSwitch();
    // The path is tested again in case BeforeBoardSwitch has cleared it. LoadBoard stays the last
    // step, so no member is used after it.
    if (!pendingBoardPath.empty() && gGameApp != nullptr) {
        gGameApp->LoadBoard(pendingBoardPath);
    }
}

// Copies the names, so later changes to the global list do not disturb the loading. Only the
// pointer to the tip is kept, so the tip must outlive the loading screen.
void CBaseBoard::StartPreloading(const CLoadScreenTip* tip) {
    preloadNames.clear();
    if (gPreloadNames != nullptr) {
        preloadNames.assign(gPreloadNames->begin(), gPreloadNames->end());
    }
    namePosition = 0;
    loadedCount = 0;
    // At least 1, because DrawLoadingScreen divides by it even when the list is empty.
    totalCount = std::max<int32_t>(static_cast<int32_t>(preloadNames.size()), 1);
    loadScreenShown = true;
    loadingDone = false;
    loadingStarted = false;
    loadScreenTip = tip;
}

// Each call does one stage: wait for the fader, load a batch, finish, wait for permission to
// leave, then fade the board in. A tip that has not been acknowledged overrides mayFinish.
void CBaseBoard::UpdateLoading(bool mayFinish) {
    if (loadScreenTip != nullptr && !tipAcknowledged) {
        mayFinish = false;
    }
    CScreenFader& fader = CScreenFader::Get();
    if (waitingForEnd) {
        // Runs only during this wait and drives the blinking of the prompt in DrawLoadingTip.
        promptTime += kUpdateSeconds;
        if (mayFinish) {
            fader.StartFadeOut();
            waitingForEnd = false;
        }
        return;
    }
    if (!loadingDone) {
        if (!loadingStarted) {
            loadingStarted = true;
            loadingStartTime = static_cast<uint32_t>(KEngineSystem::getMilliseconds());
        }
        // The board's own fade-in from black comes first.
        if (!fader.IsIdle()) {
            return;
        }
        // Returning after each batch, the last included, leaves room for a draw with the full bar
        // before LevelLoaded runs.
        if (namePosition < preloadNames.size()) {
            LoadNextNames();
            return;
        }
        // Unsigned subtraction stays right when the counter wraps: from 4294967290 to 10 gives 16
        // ms.
        const uint32_t elapsed = static_cast<uint32_t>(KEngineSystem::getMilliseconds()) - loadingStartTime;
        LogMessage("Loading time = %f", static_cast<double>(elapsed) / 1000.0);
        loadingDone = true;
        LevelLoaded();
        if (mayFinish) {
            fader.StartFadeOut();
        } else {
            waitingForEnd = true;
        }
        return;
    }
    // Reached after the fade-out has ended, so the loading screen is swapped for the board while
    // the screen is black.
    if (fader.IsIdle() && mayFinish) {
        fader.StartFadeIn();
        loadScreenShown = false;
        // From here on a press reaches the board, no longer the loading screen.
        LogMessage("Loading: the loading screen is gone, the board fades in at update %u",
                   gGameApp != nullptr ? gGameApp->GetUpdateCount() : 0u);
    }
}

// Both counters move on even if an image is not found, so a bad name can neither stall the loading
// nor keep the bar from filling.
void CBaseBoard::LoadNextNames() {
    for (size_t loaded = 0; loaded < kNamesPerUpdate && namePosition < preloadNames.size(); ++loaded) {
        const std::string& name = preloadNames[namePosition];
        if (name.find(".anm") != std::string::npos) {
            // Built once and dropped: its data stays in the run's animation cache.
            const CAnimation animation(name, nullptr);
        } else {
            GetNamedImage(name);
        }
        ++namePosition;
        ++loadedCount;
    }
}

void CBaseBoard::DrawLoadingScreen(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    g->SetDrawMode(Graphics::DrawModeNormal);
    g->SetTintImages(false);
    g->SetLinearFiltering(false);
    // The images are fetched at the first draw only, so the tip has to be set before it to get the
    // matching background.
    if (!loadScreenImagesLoaded) {
        loadScreenImagesLoaded = true;
        loadScreenImage = GetNamedImage(loadScreenTip != nullptr ? "images/load_screen/load_screen_for_tip"
                                                                 : "images/load_screen/load_screen");
        progressLeftImage = GetNamedImage("images/load_screen/progress_left");
        progressMiddleImage = GetNamedImage("images/load_screen/progress_center");
        progressRightImage = GetNamedImage("images/load_screen/progress_right");
    }
    g->DrawImage(loadScreenImage, 0, 0);
    // Divides as floats, since whole numbers would give 0 until the end: 30 of 120 names make 0.25
    // of 784, a width of 196.
    const auto barWidth = static_cast<int32_t>(static_cast<float>(loadedCount) / static_cast<float>(totalCount) *
                                               static_cast<float>(kBarWidth));
    DrawStretchedBarEven(g, kBarX, kBarY, barWidth, progressLeftImage, progressMiddleImage, progressRightImage);
    if (loadScreenTip != nullptr) {
        DrawLoadingTip(g);
    }
    CScreenFader::Get().Draw(g);
}

void CBaseBoard::DrawLoadingTip(Graphics* g) {
    ImageFont* const font = gGameApp != nullptr ? gGameApp->GetFont(CGameApp::SimpleFont) : nullptr;
    g->SetColor(Color(255, 255, 255));
    DrawWordWrappedText(font, g, kTipTextRect, loadScreenTip->text, kTipLineSpacing, kBaseBoardSwitchLeftJustified,
                        nullptr, -1, nullptr);
    if (!loadScreenTip->imageName.empty()) {
        if (LarkImage* const image = GetNamedImage(loadScreenTip->imageName)) {
            // Centred on the board, then raised by kTipImageRaise.
            g->DrawImage(image, width / 2 - image->GetWidth() / 2,
                         height / 2 - image->GetHeight() / 2 - kTipImageRaise);
        }
    }
    // Blinks with a period of about 2.1 s once loading has finished and the board waits.
    const float promptAlpha = std::clamp(std::fabs(1.5f * std::sin(1.5f * promptTime)) - 0.5f, 0.0f, 1.0f);
    // While promptTime is 0 the sine is 0 and the alpha is held at 0, so no prompt shows during
    // loading. At the peak of the sine it is 1.5 - 0.5 = 1, fully opaque.
    if (promptAlpha <= 0 || font == nullptr || gGameApp == nullptr) {
        return;
    }
    const std::u16string prompt = gGameApp->GetText(kPromptText);
    g->SetColor(
            Color(kPromptColor.red, kPromptColor.green, kPromptColor.blue, static_cast<int32_t>(promptAlpha * 255)));
    font->DrawStringG(g, width / 2 - font->StringWidth(prompt) / 2, kPromptY, prompt);
}

}  // namespace Lark

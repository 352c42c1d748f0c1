// What the town draws: the loading screen or the splash pictures while it loads, then the scene,
// the town's buildings and persons by depth, the HUD and the running dialog, and over all of it
// the main menu's caption with the player's name.

#include <string>

#include "engine/core/KEngineInput.h"
#include "framework/core/Color.h"
#include "framework/ui/fonts/ImageFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "game/app/CGameApp.h"
#include "game/app/maths/CWayPoint.h"
#include "game/app/profile/CUserProfile.h"
#include "game/app/profile/CheatMode.h"
#include "game/app/widgets/CMyButton.h"
#include "game/level/CGameDialog.h"
#include "game/persons/CTownPerson.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "game/town/CTownBoard.h"
#include "platform/window/WindowConstants.h"

namespace Lark {

namespace {

constexpr int32_t kMenuCaptionText = 155;
constexpr int32_t kCaptionDrop = 100;
constexpr int32_t kUserNameDrop = 140;
constexpr float kTownBoardDrawingOpaque = 255;

// True only while F1 is held down in the active window with cheat mode on, so the view goes as
// soon as the key is let go.
bool IsDebugViewHeld() {
    return gCheatMode && IsGameWindowActive() &&
           KEngineInput::isKeyDown(KEngineInput::getKeyFromVirtualKey(platform::VK_F1));
}

// On a board 1024 wide, a text 200 wide starts at x 412. A text wider than the board gets a
// negative x and runs over both edges alike. Without a font nothing is drawn.
void DrawCentredOnBoard(Graphics* g, ImageFont* font, int32_t boardWidth, int32_t y, const std::u16string& text) {
    if (font != nullptr) {
        font->DrawStringG(g, (boardWidth - font->StringWidth(text)) / 2, y, text);
    }
}

}  // namespace

void CTownBoard::Draw(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    if (loadScreenShown) {
        // Nothing of the scene is touched before it is built; the pictures of this phase come from
        // DrawOverlay.
        QueueOverlay(0);
        return;
    }
    CBaseBoard::Draw(g);
    DrawSortedTownObjects(g);
    // Drawn by its owner: the layers leave it out.
    if (tutorialArrow != nullptr) {
        tutorialArrow->DrawDirect(g, this);
    }
    // Weather falls in front of buildings, persons and the arrow, while the plane, the HUD and the
    // dialog stay on top of it.
    DrawWeather(g);
    if (planeScene != nullptr) {
        planeScene->Draw(g);
    }
    DrawHud(g);
    if (runningDialog != nullptr) {
        runningDialog->Draw(g);
        runningDialog->DrawArrow(g);
    }
    if (IsDebugViewHeld()) {
        DrawWayPointsDebug(g);
        for (const std::unique_ptr<CTownPerson>& person : townPersons) {
            person->DebugDrawPath(g);
        }
    }
}

void CTownBoard::DrawWayPointsDebug(Graphics* g) {
    for (const auto* graph : {&wayPoints1, &wayPoints2}) {
        for (const std::unique_ptr<CWayPoint>& point : *graph) {
            point->DebugDraw(g);
        }
    }
}

// Three states exclude each other: a splash picture is left to show, the town is still loading, or
// the town is up. The first two return early, so the caption and the dialog shade belong to the
// last one only.
void CTownBoard::DrawOverlay(Graphics* g) {
    if (g == nullptr) {
        return;
    }
    CScreenFader& fader = CScreenFader::Get();
    // Once the index has reached the count, or when there are no splash pictures at all, the later
    // states get their turn.
    if (splashIndex < GetSplashCount()) {
        g->SetDrawMode(Graphics::DrawModeNormal);
        g->SetTintImages(false);
        g->DrawImage(splashes[static_cast<size_t>(splashIndex)], 0, 0);
        fader.Draw(g);
        if (splashCoverAlpha > 0) {
            // The cover runs from 0 to 1 and the fader takes 0 to 255, so a cover of 0.5 is passed
            // as 127.5.
            fader.DrawWithAlpha(g, splashCoverAlpha * kTownBoardDrawingOpaque);
        }
        return;
    }
    if (loadScreenShown) {
        // The loading screen brings the fader with it.
        DrawLoadingScreen(g);
        if (splashCoverAlpha > 0) {
            fader.DrawWithAlpha(g, splashCoverAlpha * kTownBoardDrawingOpaque);
        }
        return;
    }
    if (profilesButton != nullptr && gGameApp != nullptr) {
        ImageFont* const font = gGameApp->GetFont(CGameApp::MainMenuFont);
        // The caption borrows the alpha of the profiles button, so both lines fade out with the
        // main menu's face when town mode comes up.
        g->SetColor(
                Color(255, 255, 255, static_cast<int32_t>(profilesButton->GetAlphaFactor() * kTownBoardDrawingOpaque)));
        // The label shift is added so that the caption moves along with the button's label.
        const int32_t top = profilesButton->GetY() + profilesButton->GetLabelShift();
        DrawCentredOnBoard(g, font, width, top + kCaptionDrop, gGameApp->GetText(kMenuCaptionText));
        // Without an active player the caption stands alone; otherwise the name goes 40 pixels
        // below it.
        if (const CUserProfile* const user = gGameApp->GetActiveUser()) {
            DrawCentredOnBoard(g, font, width, top + kUserNameDrop, user->GetName());
        }
    }
    CBaseBoard::DrawOverlay(g);
    DrawDialogShade(g);
}

}  // namespace Lark
